/*
 * Creates named actions in the running input system and switches them on and off with the
 * component. The system owns the actions, and the set keeps plain pointers to them in the order
 * added.
 */
#include "engine/input/InputActionSet.h"

#include "engine/core/SceneAssembler.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputAction& InputActionSet::Add(const std::string& name, const std::string& controlPath) {
    InputAction& action = InputSystem::Current().AddAction(name, controlPath);
    _actions.push_back(&action);
    // OnEnable has already run for an active component, so an action added now must be enabled
    // here.
    if (IsActiveAndEnabled()) action.Enable();
    return action;
}

void InputActionSet::ReadEditorData(const ComponentReader& reader) {
    for (const AssetReader& entry : reader.Fields().Array("actions"))
        Add(entry.Required<std::string>("name"), entry.Required<std::string>("binding"));
}

void InputActionSet::OnEnable() {
    for (InputAction* action : _actions) action->Enable();
}

void InputActionSet::OnDisable() {
    for (InputAction* action : _actions) action->Disable();
}

}  // namespace engine
