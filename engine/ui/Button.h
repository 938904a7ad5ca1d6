#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

// A pressable button with click listeners.
class Button final : public Component {
public:
    Signal<>& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    // A press by the player: reaches the listeners, then the methods bound in the editor,
    // only while the button can be pressed.
    bool Press();

    const std::string& Caption() const { return _caption; }
    void ReadEditorData(const class ComponentReader& reader);

private:
    struct Binding {
        GameObject* Target = nullptr;
        std::string Method;
    };

    Signal<> _onClick;
    std::vector<Binding> _bindings;
    bool _interactable = true;
    std::string _caption;
};

}  // namespace engine
