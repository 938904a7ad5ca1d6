#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

// A pressable button with click listeners.
class Button final : public Component {
public:
    Signal<>& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    // A press by the player: reaches the listeners only while the button can be pressed.
    bool Press();

    const std::string& Caption() const { return _caption; }
    void ReadEditorData(const class ComponentReader& reader);

private:
    Signal<> _onClick;
    bool _interactable = true;
    std::string _caption;
};

}  // namespace engine
