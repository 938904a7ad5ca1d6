#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/OnScreenControl.h"
#include "engine/math/Math.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Canvas;
class ComponentReader;
class RectTransform;
}  // namespace engine

namespace EnhancedOnScreenControls {

enum class StickType : std::int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

std::string_view EnumName(StickType value);
std::string_view EnumName(AxisOptions value);

// The touch stick that steers the player: the pointer's offset from the background's center,
// in multiples of the movement range and at most 1 long, goes to the control at its path.
// Needs a layout rectangle on its object (one is added if missing) and a canvas on or above it.
class EnhancedOnScreenStick final : public engine::OnScreenControl,
                                    public engine::IPointerDownHandler,
                                    public engine::IDragHandler,
                                    public engine::IPointerUpHandler {
public:
    static constexpr std::string_view COMPONENT_MENU = "Input/Enhanced On-Screen Stick";

    EnhancedOnScreenControls::StickType StickType() const { return _stickType; }
    void SetStickType(EnhancedOnScreenControls::StickType value) { _stickType = value; }
    float MovementRange() const { return _movementRange; }
    void SetMovementRange(float value) { _movementRange = value; }
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float value) { _deadZone = value; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    // Editor data: "internalControlPath" (older data: "controlPath"), "stickType" and
    // "axisOptions" by member name, "movementRange", "deadZone", "showOnlyWhenPressed",
    // "showOnStart", "background" and "handle" (object paths of layout rectangles).
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    const std::string& ControlPathInternal() const override { return _internalControlPath; }
    void SetControlPathInternal(const std::string& path) override { _internalControlPath = path; }

    void Awake() override;

private:
    engine::Vector2 EnabledAxis() const;
    engine::Vector2 ScreenToAnchoredPosition(engine::Vector2 screenPosition) const;

    std::string _internalControlPath;
    EnhancedOnScreenControls::StickType _stickType = EnhancedOnScreenControls::StickType::Fixed;
    AxisOptions _axisOptions = AxisOptions::Both;
    float _movementRange = 50.0f;
    float _deadZone = 0.0f;
    bool _showOnlyWhenPressed = false;
    bool _showOnStart = false;
    engine::RectTransform* _background = nullptr;
    engine::RectTransform* _handle = nullptr;
    engine::RectTransform* _rectTransform = nullptr;
    engine::Canvas* _canvas = nullptr;
};

}  // namespace EnhancedOnScreenControls
