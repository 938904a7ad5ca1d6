#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class ComponentReader;

// The layout rectangle of a UI element, working with its object's transform, whose origin is
// the rectangle's pivot. The anchors are fractions of the parent's rectangle (none at the root:
// a zero rectangle at the parent's origin); the size is the anchors' span of the parent plus
// the size delta; the anchored position is the pivot's offset from the anchor reference point,
// the point of the anchor rectangle at the pivot's fractions. The layout keeps anchored
// positions: changing anchors, pivot or size re-places the element and its descendants.
class RectTransform final : public Component {
public:
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 value);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The transform's local position: the pivot relative to the parent's pivot.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 value);

    // The rectangle in its own plane, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size; }

    // Whether pointer events may land on this element.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    // The layout rectangle of the parent object, if it has one.
    RectTransform* ParentRect() const;

    // Whether the screen point falls inside the rectangle, seen through the camera.
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const;

    // Maps a screen point onto the rectangle's plane. Without a camera the canvas is a screen
    // overlay whose world units are pixels; the canvas's scale lies in the transforms. Fails
    // when the line of sight runs parallel to the plane or meets it behind the camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // As above, as a point relative to the rectangle's pivot, in its own units.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

    // Editor data: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition" as [x, y],
    // "raycastTarget"; the object's "position" gives the depth and, without "anchoredPosition",
    // the place.
    void ReadEditorData(const ComponentReader& reader);

protected:
    void Awake() override;

private:
    Vector2 AnchorReference() const;
    void CollectPlacements(std::vector<std::pair<RectTransform*, Vector2>>& placements);
    template <typename Change>
    void Relayout(Change&& change);

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{100.0f};
    bool _raycastTarget = true;
};

}  // namespace engine
