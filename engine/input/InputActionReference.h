#pragma once

#include <string>

namespace engine {

class ComponentReader;
class InputAction;

// Editor data naming an action of the input system, as a component field holds it.
class InputActionReference {
public:
    InputActionReference() = default;
    explicit InputActionReference(std::string actionName) : _actionName(std::move(actionName)) {}

    const std::string& ActionName() const { return _actionName; }
    bool IsSet() const { return !_actionName.empty(); }

    // The named action of the running engine's input system; none when unset or unknown.
    InputAction* Action() const;

    // Reads the action's name from the field `key`, when present.
    void Read(const ComponentReader& reader, const std::string& key);

private:
    std::string _actionName;
};

}  // namespace engine
