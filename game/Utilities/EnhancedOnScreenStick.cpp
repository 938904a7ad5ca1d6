/*
 * Turns a touch into a stick value for a control and moves two rectangles, background and handle,
 * to show it. Awake finds the layout rectangle and the canvas that the pointer handlers depend on.
 * A press shows the background, moves it under the pointer unless the stick is Fixed, and then
 * runs the drag code; each drag measures the pointer against the background's current place, and a
 * release sends the default value.
 */
#include "Utilities/EnhancedOnScreenStick.h"

#include <stdexcept>

#include <fmt/format.h>

#include "Utilities/EnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace EnhancedOnScreenControls {
namespace {

// Below this length the offset has no direction to follow.
constexpr float DIRECTION_EPSILON = 1e-5f;

// The stick leaves its references unchecked; a missing one fails as a null reference would.
template <typename T>
T& Required(T* reference, std::string_view field) {
    if (!reference) throw std::logic_error(fmt::format("EnhancedOnScreenStick: '{}' is not set.", field));
    return *reference;
}

}  // namespace

std::string_view EnumName(StickType value) {
    switch (value) {
        case StickType::Fixed: return "Fixed";
        case StickType::Floating: return "Floating";
        case StickType::Dynamic: return "Dynamic";
    }
    // Values that are no member give an empty name, which is how EnumMembers tells members from
    // gaps.
    return {};
}

std::string_view EnumName(AxisOptions value) {
    switch (value) {
        case AxisOptions::Both: return "Both";
        case AxisOptions::Horizontal: return "Horizontal";
        case AxisOptions::Vertical: return "Vertical";
    }
    return {};
}

void EnhancedOnScreenStick::Awake() {
    _rectTransform = GetComponent<engine::RectTransform>();
    if (!_rectTransform) _rectTransform = &GetGameObject().AddComponent<engine::RectTransform>();
    _canvas = engine::Canvas::FindInParents(GetGameObject());
    // Both flags count here: a stick that isn't limited to presses is left as it is, whatever
    // _showOnStart says.
    if (!_showOnStart && _showOnlyWhenPressed) Required(_background, "background").GetGameObject().SetActive(false);
}

void EnhancedOnScreenStick::OnPointerDown(const engine::PointerEventData& eventData) {
    engine::RectTransform& background = Required(_background, "background");
    background.GetGameObject().SetActive(true);
    // Has to come before OnDrag, which measures from the background's position.
    if (_stickType != StickType::Fixed) {
        const engine::Vector2 p = ScreenToAnchoredPosition(eventData.Position);
        background.SetLocalPosition({p.x, p.y, 0.0f});
    }
    // The press counts as a first drag, so the control gets a value before the pointer moves.
    OnDrag(eventData);
}

void EnhancedOnScreenStick::OnDrag(const engine::PointerEventData& eventData) {
    engine::RectTransform& background = Required(_background, "background");
    engine::RectTransform& handle = Required(_handle, "handle");
    const engine::Canvas& canvas = Required(_canvas, "canvas");

    const engine::Vector2 center =
        engine::RectTransform::WorldToScreenPoint(canvas.WorldCamera(), background.GetTransform().Position());
    // Screen pixels become multiples of the range: with range 50 and scale factor 2, a pointer 150
    // pixels to the right gives 1.5.
    engine::Vector2 value = (eventData.Position - center) / (_movementRange * canvas.ScaleFactor());
    // Dropping the disabled axis before taking the length keeps sideways movement out of the dead
    // zone and the clamp.
    value *= EnabledAxis();
    const float length = glm::length(value);
    const engine::Vector2 direction = length > DIRECTION_EPSILON ? value / length : engine::Vector2{0.0f};
    // The dead zone cuts off without rescaling: at 0.2, a length of 0.19 sends zero, while 0.3 is
    // sent as 0.3.
    if (length < _deadZone)
        value = engine::Vector2{0.0f};
    else if (length > 1.0f)
        value /= length;
    SendValueToControl(value);
    // The offset is already in canvas units, so the follow needs no scale factor.
    if (length > 1.0f && _stickType == StickType::Dynamic)
        background.SetAnchoredPosition(background.AnchoredPosition() + direction * (length - 1.0f) * _movementRange);
    // Uses the clamped value, so the handle stays within the range. At length 1.5 and range 50 it
    // sits 50 from the center, and a Dynamic background has moved by 25.
    handle.SetAnchoredPosition(value * _movementRange);
}

void EnhancedOnScreenStick::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    SendDefaultValueToControl();
    // Only the handle goes back; the background stays where the press or drag left it.
    Required(_handle, "handle").SetAnchoredPosition(engine::Vector2{0.0f});
    if (_showOnlyWhenPressed) Required(_background, "background").GetGameObject().SetActive(false);
}

engine::Vector2 EnhancedOnScreenStick::EnabledAxis() const {
    switch (_axisOptions) {
        case AxisOptions::Horizontal: return {1.0f, 0.0f};
        case AxisOptions::Vertical: return {0.0f, 1.0f};
        default: return {1.0f, 1.0f};
    }
}

engine::Vector2 EnhancedOnScreenStick::ScreenToAnchoredPosition(engine::Vector2 screenPosition) const {
    const engine::RectTransform& rect = *_rectTransform;
    engine::Vector2 local;
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(rect, screenPosition,
                                                                   Required(_canvas, "canvas").WorldCamera(), local))
        return engine::Vector2{0.0f};
    const engine::Vector2 pivotOffset = rect.Pivot() * rect.SizeDelta();
    // Shifts the origin from the pivot to the background's anchor: for width 200, pivot 0.5 and
    // anchor 0, a local x of 30 becomes 30 - 0 + 100 = 130.
    return local - Required(_background, "background").AnchorMax() * rect.SizeDelta() + pivotOffset;
}

void EnhancedOnScreenStick::ReadEditorData(const engine::ComponentReader& reader) {
    const engine::AssetReader& fields = reader.Fields();
    // The newer key wins when both are there.
    if (fields.Has("internalControlPath"))
        reader.Value("internalControlPath", _internalControlPath);
    else
        reader.Value("controlPath", _internalControlPath);
    // A field left out keeps its default, but an unknown member name fails the read. The type is
    // qualified because the StickType() getter hides it inside the class.
    _stickType = OptionalEnum<EnhancedOnScreenControls::StickType>(fields, "stickType", _stickType);
    _axisOptions = OptionalEnum<AxisOptions>(fields, "axisOptions", _axisOptions);
    reader.Value("movementRange", _movementRange);
    reader.Value("deadZone", _deadZone);
    reader.Value("showOnlyWhenPressed", _showOnlyWhenPressed);
    reader.Value("showOnStart", _showOnStart);
    reader.Link("background", _background);
    reader.Link("handle", _handle);
}

}  // namespace EnhancedOnScreenControls
