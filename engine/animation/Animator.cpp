/*
 * Keeps one value slot per controller parameter and sends every setter and getter through Find,
 * which turns a name hash into an index, checks the kind and returns the slot or null. Overloads
 * taking a name hash it first and pass the name along just for the warning. SetController and
 * ReadEditorData end in Rebind, which rebuilds the slots in the controller's order, so one index
 * serves both lists. A rebind invalidates slot pointers, so callers use them at once and don't
 * keep them.
 */
#include "engine/animation/Animator.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"

namespace engine {

void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    Rebind();
}

void Animator::Rebind() {
    // Cleared before the null check, so that dropping the controller also drops its values.
    _values.clear();
    if (!_controller) return;
    _values.reserve(_controller->Parameters().size());
    for (const auto& parameter : _controller->Parameters())
        _values.push_back({parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool});
}

const std::vector<AnimationClip>& Animator::AnimationClips() const {
    // Static, so that the returned reference outlives the call.
    static const std::vector<AnimationClip> NONE;
    return _controller ? _controller->AnimationClips() : NONE;
}

const Animator::ParameterValue* Animator::Find(int id, std::string_view name, Type kind, bool orTrigger) const {
    if (!_controller) {
        Log::Warning("Animator has no AnimatorController.");
        return nullptr;
    }
    const int index = _controller->FindParameter(id);
    if (index < 0) {
        // An empty name means the caller passed a hash, which is then all the warning can show.
        Log::Warning(name.empty() ? fmt::format("Parameter 'Hash {}' does not exist.", id)
                                  : fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    const auto& parameter = _controller->Parameters()[static_cast<std::size_t>(index)];
    // Only the GetBool overloads ask for this: GetBool on a trigger reads its state, while SetBool
    // on one warns and changes nothing.
    const bool readsTrigger = orTrigger && parameter.Type == Type::Trigger;
    if (parameter.Type != kind && !readsTrigger) {
        Log::Warning(fmt::format("Parameter '{}' is of type {}, not {}.", parameter.Name, ToString(parameter.Type), ToString(kind)));
        return nullptr;
    }
    return &_values[static_cast<std::size_t>(index)];
}

Animator::ParameterValue* Animator::Find(int id, std::string_view name, Type kind) {
    // The cast is sound because this overload runs on a non-const animator. Writers pass false for
    // orTrigger, so they need the exact kind.
    return const_cast<ParameterValue*>(std::as_const(*this).Find(id, name, kind, false));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(StringToHash(name), name, Type::Float)) p->Float = value;
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = Find(id, {}, Type::Float)) p->Float = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Find(StringToHash(name), name, Type::Int)) p->Int = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = Find(id, {}, Type::Int)) p->Int = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Find(StringToHash(name), name, Type::Bool)) p->Bool = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = Find(id, {}, Type::Bool)) p->Bool = value;
}

void Animator::SetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), name, true); }
void Animator::SetTrigger(int id) { SetTriggerState(id, {}, true); }
void Animator::ResetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), name, false); }
void Animator::ResetTrigger(int id) { SetTriggerState(id, {}, false); }

void Animator::SetTriggerState(int id, std::string_view name, bool set) {
    auto* p = Find(id, name, Type::Trigger);
    if (!p) return;
    // Stored before the signal is raised, so a listener calling GetBool already sees true. Setting
    // a trigger that is already set raises the signal again; a reset raises nothing.
    p->Bool = set;
    if (set) OnTriggerSet.Call(id);
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Float, false);
    return p ? p->Float : 0.0f;
}
float Animator::GetFloat(int id) const {
    const auto* p = Find(id, {}, Type::Float, false);
    return p ? p->Float : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Int, false);
    return p ? p->Int : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = Find(id, {}, Type::Int, false);
    return p ? p->Int : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Bool, true);
    return p && p->Bool;
}
bool Animator::GetBool(int id) const {
    const auto* p = Find(id, {}, Type::Bool, true);
    return p && p->Bool;
}

void Animator::ReadEditorData(const ComponentReader& reader) {
    // Starts null, which leaves an animator without parameters when no controller is named.
    AnimatorController* controller = nullptr;
    reader.Asset("controller", controller, true);
    SetController(controller);
}

}  // namespace engine
