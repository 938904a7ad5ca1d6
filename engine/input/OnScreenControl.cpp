/*
 * Writes on-screen input to the control found by path. Bind looks the control up, and Unbind puts
 * it at rest before forgetting it; values sent while unbound are dropped.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"

namespace engine {

void OnScreenControl::SetControlPath(const std::string& path) {
    const bool bound = _control != nullptr;
    if (bound) Unbind();
    SetControlPathInternal(path);
    // An active component whose path was empty has no control yet, so the bound test alone would
    // miss its first real path.
    if (bound || IsActiveAndEnabled()) Bind();
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    if (_control) _control->WriteValue(value);
}

void OnScreenControl::SendDefaultValueToControl() {
    if (_control) _control->WriteValue(InputControl::DefaultValue());
}

void OnScreenControl::OnEnable() { Bind(); }

void OnScreenControl::OnDisable() { Unbind(); }

void OnScreenControl::Bind() {
    const std::string& path = ControlPathInternal();
    _control = path.empty() ? nullptr : &InputSystem::Current().Control(path);
}

void OnScreenControl::Unbind() {
    SendDefaultValueToControl();
    _control = nullptr;
}

}  // namespace engine
