/*
 * Works out UI rectangles from anchors, pivot and size delta, and maps points between the screen
 * and a rectangle's plane. Rectangles are not cached: each request walks up the parents and
 * computes sizes anew. The place is kept in the transform's local position, and the anchored
 * position is derived from it. The public setters therefore go through Relayout, which notes
 * anchored positions before a change and restores them after it, while ReadEditorData writes the
 * fields directly and places the element last.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/ui/Canvas.h"
#include "engine/presentation/Camera.h"
#include "engine/resources/VectorField.h"

namespace engine {
namespace {

// Compared with the cosine between the line of sight and the plane's normal, so it is a plain
// ratio and not a length.
constexpr float PARALLEL_EPSILON = 1e-6f;

struct ScreenRay {
    Vector3 Origin;
    Vector3 Direction;
};

// The inverse of the camera's projection: from its position through the pixel.
ScreenRay CameraRay(const Camera& camera, Vector2 screenPoint) {
    // Half the height of the view at depth 1: a field of view of 60 degrees gives tan(30), about
    // 0.577.
    const float halfHeight = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const Vector2 pixels{static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())};
    // Pixels become -1 to 1 across the screen: x = 480 of 1920 gives 0.25 * 2 - 1 = -0.5.
    const Vector2 ndc = screenPoint / pixels * 2.0f - Vector2{1.0f};
    const Vector3 local{ndc.x * halfHeight * camera.Aspect(), ndc.y * halfHeight, 1.0f};
    const Transform& transform = camera.GetTransform();
    return {transform.Position(), glm::normalize(transform.Rotation() * local)};
}

}  // namespace

// The positions must be collected before the change, as they are computed from the very fields it
// alters. With centered pivots, a child anchored at the right edge (1) with offset -10 sits at 40
// in a parent 100 wide, and at 90 once the parent is 200 wide.
template <typename Change>
void RectTransform::Relayout(Change&& change) {
    // Parents come before their children, so each is placed against its parent's new rectangle.
    std::vector<std::pair<RectTransform*, Vector2>> placements;
    CollectPlacements(placements);
    change();
    for (auto& [rect, anchored] : placements) rect->SetAnchoredPosition(anchored);
}

// A child without a layout rectangle ends the walk: elements below it have no parent rectangle, so
// the change cannot move their anchor reference.
void RectTransform::CollectPlacements(std::vector<std::pair<RectTransform*, Vector2>>& placements) {
    placements.emplace_back(this, AnchoredPosition());
    for (Transform* child : GetTransform().Children())
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) rect->CollectPlacements(placements);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    Relayout([&] { _anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Relayout([&] { _anchorMax = value; });
}

void RectTransform::SetPivot(Vector2 value) {
    Relayout([&] { _pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Relayout([&] { _sizeDelta = value; });
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// The element's own pivot picks the point between its anchors: anchors 0 and 1 in a parent
// spanning -50 to 50, with pivot 0.25, give -25.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    const Rect parentRect = parent ? parent->GetRect() : Rect{};
    const Vector2 anchorMin = parentRect.Min + _anchorMin * parentRect.Size;
    const Vector2 anchorMax = parentRect.Min + _anchorMax * parentRect.Size;
    return anchorMin + (anchorMax - anchorMin) * _pivot;
}

// Anchors 0 and 1 under a parent 300 wide with a size delta of -20 give a width of 280, from -140
// to 140 at pivot 0.5. With equal anchors the parent's size drops out and the size delta is the
// size.
Rect RectTransform::GetRect() const {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->GetRect().Size : Vector2{0.0f};
    const Vector2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    return {-_pivot * size, size};
}

Vector2 RectTransform::AnchoredPosition() const { return Vector2{GetTransform().LocalPosition()} - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 place = AnchorReference() + value;
    // The depth is kept, as the layout decides only x and y.
    const Vector3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({place.x, place.y, local.z});
}

Vector3 RectTransform::LocalPosition() const { return GetTransform().LocalPosition(); }

void RectTransform::SetLocalPosition(Vector3 value) { GetTransform().SetLocalPosition(value); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(*this, screenPoint, camera, local) && GetRect().Contains(local);
}

bool RectTransform::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3{0.0f};
    // An overlay is seen straight on: the line through the pixel along the screen's depth.
    const ScreenRay ray =
        camera ? CameraRay(*camera, screenPoint) : ScreenRay{{screenPoint.x, screenPoint.y, 0.0f}, Vectors::Forward};
    const Transform& transform = rect.GetTransform();
    const Vector3 normal = transform.Rotation() * Vectors::Forward;
    const float facing = Math::Dot(ray.Direction, normal);
    if (std::abs(facing) < PARALLEL_EPSILON) return false;
    // The distance along the ray at which it meets the plane; negative when the plane lies behind
    // the ray's origin.
    const float distance = Math::Dot(transform.Position() - ray.Origin, normal) / facing;
    // An overlay's ray starts at depth 0, and its elements may lie on either side of that, so a
    // negative distance counts there.
    if (camera && distance < 0.0f) return false;
    worldPoint = ray.Origin + ray.Direction * distance;
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                       const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2{0.0f};
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = Vector2{rect.GetTransform().InverseTransformPoint(world)};
    return true;
}

Vector2 RectTransform::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    return camera ? Vector2{camera->WorldToScreenPoint(worldPoint)} : Vector2{worldPoint};
}

void RectTransform::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    _anchorMin = ReadVector2(fields, "anchorMin", _anchorMin);
    _anchorMax = ReadVector2(fields, "anchorMax", _anchorMax);
    _pivot = ReadVector2(fields, "pivot", _pivot);
    _sizeDelta = ReadVector2(fields, "sizeDelta", _sizeDelta);
    reader.Value("raycastTarget", _raycastTarget);
    // Comes last because the anchor reference depends on the anchors and pivot read above, and on
    // the parent's rectangle.
    if (fields.Has("anchoredPosition")) SetAnchoredPosition(ReadVector2(fields, "anchoredPosition", Vector2{0.0f}));
}

void RectTransform::Awake() {
    // A canvas created before its rectangle lays the rectangle out now.
    if (auto* canvas = GetComponent<Canvas>()) canvas->RefreshLayout();
}

}  // namespace engine
