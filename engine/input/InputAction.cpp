/*
 * Turns the value of one control into phases and signals. Enable looks the control up by path and
 * registers the action with the running input system, whose update then drives Update here;
 * Disable or Detach ends that link. Phase and value are stored before each signal goes out, so
 * handlers read the new state.
 */
#include "engine/input/InputAction.h"

#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputAction::InputAction(std::string name, std::string controlPath)
    : _name(std::move(name)), _controlPath(std::move(controlPath)) {}

InputAction::~InputAction() {
    if (_system) _system->Unregister(*this);
}

void InputAction::SetControlPath(std::string controlPath) {
    const bool wasEnabled = _enabled;
    // Disabling before the path changes means a cancel handler still sees the old path.
    if (wasEnabled) Disable();
    _controlPath = std::move(controlPath);
    if (wasEnabled) Enable();
}

void InputAction::Enable() {
    if (_enabled) return;
    InputSystem& system = InputSystem::Current();
    _control = &system.Control(_controlPath);
    _system = &system;
    system.Register(*this);
    _enabled = true;
    _phase = InputActionPhase::Waiting;
    _value = Vector2{0.0f};
}

void InputAction::Disable() {
    if (!_enabled) return;
    // Taken before the phase is reset, since InProgress reads the phase; the signal waits until
    // the action is fully disabled.
    const bool wasInProgress = InProgress();
    if (_system) _system->Unregister(*this);
    _system = nullptr;
    _control = nullptr;
    _enabled = false;
    _phase = InputActionPhase::Disabled;
    _value = Vector2{0.0f};
    if (wasInProgress) _onCanceled.Call(*this);
}

// The enabled flag and phase stay as they were; Update then returns early, and a later Disable
// resets them without calling Unregister.
void InputAction::Detach() {
    _system = nullptr;
    _control = nullptr;
}

void InputAction::Update() {
    if (!_enabled || !_control) return;
    const Vector2 value = _control->ReadValue();
    const bool actuated = value != InputControl::DefaultValue();
    if (InProgress()) {
        if (!actuated) {
            _value = Vector2{0.0f};
            _phase = InputActionPhase::Canceled;
            _onCanceled.Call(*this);
        } else if (value != _value) {
            _value = value;
            _phase = InputActionPhase::Performed;
            _onPerformed.Call(*this);
        }
        return;
    }
    if (actuated) {
        _value = value;
        _phase = InputActionPhase::Started;
        _onStarted.Call(*this);
        // A handler may have disabled the action meanwhile.
        if (_phase != InputActionPhase::Started) return;
        _phase = InputActionPhase::Performed;
        _onPerformed.Call(*this);
    } else if (_phase == InputActionPhase::Canceled) {
        // Reached only if the control is still at rest; one moved again right after a cancel goes
        // straight to Started.
        _phase = InputActionPhase::Waiting;
    }
}

}  // namespace engine
