#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

// A pressable button with click listeners. A pointer clicks it by pressing on it and being
// released over it; it is held down from the press to the release.
class Button final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Signal<>& OnClick() { return _onClick; }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    // A press by the player: reaches the listeners, then the methods bound in the editor,
    // only while the button can be pressed.
    bool Press();

    // Whether a pointer that pressed on it is still down.
    bool IsHeld() const { return _held; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    const std::string& Caption() const { return _caption; }
    // The size of the caption's letters in canvas units.
    float FontSize() const { return _fontSize; }

    // "caption" (UTF-8), "fontSize" (48, more than 0), "interactable" (true), "onClick":
    // [{"target": "<object path>", "method": "<name>"}].
    void ReadEditorData(const class ComponentReader& reader);

protected:
    void OnDisable() override { _held = false; }

private:
    struct Binding {
        GameObject* Target = nullptr;
        std::string Method;
    };

    bool IsOver(const PointerEventData& eventData) const;

    Signal<> _onClick;
    std::vector<Binding> _bindings;
    bool _interactable = true;
    bool _held = false;
    int _heldBy = 0;
    std::string _caption;
    float _fontSize = 48.0f;
};

}  // namespace engine
