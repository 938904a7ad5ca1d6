#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentReader;
class InputAction;

// The authored input set-up of a scene: its actions with their bindings, enabled while
// this component is. Editor data: "actions": [{"name": "Move", "binding": "<Gamepad>/leftStick"}].
class InputActionSet final : public Component {
public:
    InputAction& Add(const std::string& name, const std::string& controlPath);

    // The actions join the input system as they are read, so that other components find
    // them by name when they are created.
    void ReadEditorData(const ComponentReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<InputAction*> _actions;  // owned by the input system
};

}  // namespace engine
