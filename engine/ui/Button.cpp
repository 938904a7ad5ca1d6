/*
 * Turns the press and release of one pointer into a click. The press records which pointer holds
 * the button; the release of that same pointer ends the hold and, if it is still over the
 * rectangle, goes on to Press. Press can also be called directly and leaves the hold state alone.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Button::Press() {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    _onClick.Call();
    for (const Binding& binding : _bindings)
        if (binding.Target && !binding.Target->IsDestroyed()) binding.Target->SendMessage(binding.Method);
    return true;
}

void Button::OnPointerDown(const PointerEventData& eventData) {
    if (!_interactable) return;
    _held = true;
    // A second pointer pressing down takes over the hold, and the release of the first is then
    // ignored.
    _heldBy = eventData.PointerId;
}

void Button::OnPointerUp(const PointerEventData& eventData) {
    if (!_held || eventData.PointerId != _heldBy) return;
    // Cleared before Press, so click listeners already see the button as not held.
    _held = false;
    // Sliding off before the release takes the press back.
    if (IsOver(eventData)) Press();
}

bool Button::IsOver(const PointerEventData& eventData) const {
    const auto* rect = GetComponent<RectTransform>();
    // With no rectangle there is no area to test, so a release anywhere counts as over the button.
    if (!rect) return true;
    const Canvas* canvas = Canvas::FindInParents(GetGameObject());
    return rect->ContainsScreenPoint(eventData.Position, canvas ? canvas->WorldCamera() : nullptr);
}

void Button::ReadEditorData(const ComponentReader& reader) {
    reader.Value("caption", _caption);
    reader.Value("fontSize", _fontSize);
    if (!(_fontSize > 0.0f)) reader.Fields().Fail("fontSize", "must be more than 0");
    reader.Value("interactable", _interactable);
    const auto bindings = reader.Fields().Array("onClick", false);
    // Sized once before the loop, so the Target fields passed to LinkObject are not moved by later
    // growth.
    _bindings.resize(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        _bindings[i].Method = bindings[i].Required<std::string>("method");
        reader.Nested(bindings[i])
            .LinkObject(bindings[i].Required<std::string>("target"), _bindings[i].Target, "target");
    }
}

}  // namespace engine
