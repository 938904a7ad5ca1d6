/*
 * Switches components on and off and calls their methods by name. SetEnabled stores the flag and
 * leaves the callbacks to the scene, while Invoke hands a delayed call to the engine, which comes
 * back through CallMethod to the list that RegisterMethod filled.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

Scene& Component::GetScene() const { return _gameObject->GetScene(); }

void Component::Update() {
    // The flag keeps List from entering the component again. Unlist only empties the entry, so the
    // update loop calling this keeps its place.
    _skipsUpdate = true;
    GetScene().Unlist(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !IsDestroyed() && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Scene& scene = GetScene();
    // Only the flag is kept here; EnableComponent reads it once the object is activated.
    if (!scene.CallbacksRun() || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        scene.EnableComponent(*this);
    else
        scene.DisableComponent(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    Engine::Current().ScheduleInvoke(*this, std::string{method}, delay);
}

void Component::RegisterMethod(std::string name, std::function<void()> method) {
    if (!_methods) _methods = std::make_unique<MethodList>();
    _methods->emplace_back(std::move(name), std::move(method));
}

bool Component::TryCallMethod(std::string_view name) {
    if (!_methods) return false;
    for (auto& [methodName, method] : *_methods) {
        if (methodName == name) {
            method();
            return true;
        }
    }
    return false;
}

void Component::CallMethod(const std::string& name) {
    if (TryCallMethod(name)) return;
    Log::Warning("Trying to Invoke method: " + Name() + "." + name + " couldn't be called.");
}

}  // namespace engine
