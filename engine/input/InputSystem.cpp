/*
 * Holds input controls and named actions, and updates the enabled actions. Actions call Control
 * and Register as they are enabled and Unregister as they are disabled, and Update walks the
 * resulting list in order of enabling. Controls and owned actions sit behind unique pointers, so
 * references handed out stay valid while the lists grow.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputAction.h"
#include "engine/input/InputControl.h"

namespace engine {
namespace {

bool SamePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Members are destroyed after this body, so detaching first clears each enabled action's system
// pointer and keeps its destructor from calling Unregister on a list that is already gone.
InputSystem::~InputSystem() { DetachActions(); }

InputSystem& InputSystem::Current() { return Engine::Current().System<InputSystem>(); }

InputControl& InputSystem::Control(std::string_view path) {
    if (InputControl* control = FindControl(path)) return *control;
    _controls.push_back(std::make_unique<InputControl>(std::string{path}));
    return *_controls.back();
}

InputControl* InputSystem::FindControl(std::string_view path) const {
    for (const auto& control : _controls)
        if (SamePath(control->Path(), path)) return control.get();
    return nullptr;
}

void InputSystem::SetControlValue(std::string_view path, Vector2 value) { Control(path).WriteValue(value); }

InputAction& InputSystem::AddAction(const std::string& name, const std::string& controlPath) {
    if (InputAction* action = FindAction(name)) {
        // This comparison is exact, so a path differing only in case still restarts an enabled
        // action, although it resolves to the same control.
        if (action->ControlPath() != controlPath) action->SetControlPath(controlPath);
        return *action;
    }
    _ownedActions.push_back(std::make_unique<InputAction>(name, controlPath));
    return *_ownedActions.back();
}

InputAction* InputSystem::FindAction(std::string_view name) const {
    for (const auto& action : _ownedActions)
        if (action->Name() == name) return action.get();
    return nullptr;
}

void InputSystem::Update() {
    _updating = true;
    // By index: a handler may enable further actions, which then join this update.
    for (std::size_t i = 0; i < _enabledActions.size(); ++i)
        if (InputAction* action = _enabledActions[i]) action->Update();
    _updating = false;
    if (_hasGaps) {
        std::erase(_enabledActions, nullptr);
        _hasGaps = false;
    }
}

void InputSystem::Register(InputAction& action) { _enabledActions.push_back(&action); }

void InputSystem::Unregister(InputAction& action) {
    auto at = std::find(_enabledActions.begin(), _enabledActions.end(), &action);
    if (at == _enabledActions.end()) return;
    // Erasing during the loop would shift later entries down: with A, B, C and A removed at index
    // 0, B would move to 0 and be skipped as the loop goes on to 1.
    if (_updating) {
        *at = nullptr;
        _hasGaps = true;
    } else {
        _enabledActions.erase(at);
    }
}

void InputSystem::DetachActions() {
    for (InputAction* action : _enabledActions)
        if (action) action->Detach();
    _enabledActions.clear();
}

}  // namespace engine
