/*
 * Fits a screen overlay to its pixel size and scale, and leaves canvases with a camera or under
 * another canvas where they are. Editor data is only stored when read; Awake works out the scale
 * and applies it. Later changes through the setters or FitScreen end in RefreshLayout, which
 * writes the transform and the rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/SceneAssembler.h"
#include "engine/presentation/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/VectorField.h"

namespace engine {

void Canvas::SetScaleFactor(float value) {
    _scaleFactor = value;
    RefreshLayout();
}

void Canvas::SetPixelSize(Vector2 pixels) {
    _pixelSize = pixels;
    RefreshLayout();
}

float Canvas::ScaleFor(Vector2 pixels) const {
    // A zero on either axis means no reference resolution, which also keeps the division below
    // away from zero.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) return _scaleFactor;
    // The smaller ratio lets both axes fit: a 1080x1920 reference on a 540x1200 screen gives
    // min(0.5, 0.625) = 0.5.
    return std::min(pixels.x / _referenceResolution.x, pixels.y / _referenceResolution.y);
}

void Canvas::Awake() {
    _scaleFactor = ScaleFor(_pixelSize);
    RefreshLayout();
}

void Canvas::FitScreen(Vector2 pixels) {
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) throw std::invalid_argument("A canvas's screen size must be positive.");
    const float scale = ScaleFor(pixels);
    // Repeated calls with the same screen skip the layout work, unless SetScaleFactor has moved
    // the scale away from the computed one.
    if (pixels == _pixelSize && scale == _scaleFactor) return;
    _pixelSize = pixels;
    _scaleFactor = scale;
    RefreshLayout();
}

// The search starts at the parent because FindInParents looks at the given object first and would
// find this canvas itself.
bool Canvas::IsRoot() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !FindInParents(parent->GetGameObject());
}

void Canvas::RefreshLayout() {
    Transform& transform = GetTransform();
    // A nested canvas is laid out as an element of the canvas above it.
    if (_worldCamera || !IsRoot()) return;
    transform.SetLocalRotation(IdentityRotation());
    transform.SetLocalScale(Vector3{_scaleFactor});
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        transform.SetLocalPosition(Vectors::Zero);
        return;
    }
    rect->SetAnchorMin(Vector2{0.0f});
    rect->SetAnchorMax(Vector2{0.0f});
    // In canvas units: 540 pixels at scale 0.5 make a width of 1080, which the local scale brings
    // back to 540.
    rect->SetSizeDelta(_pixelSize / _scaleFactor);
    // The rectangle's lower-left corner on the screen's.
    const Vector2 pivot = rect->Pivot() * _pixelSize;
    // The position is that of the pivot, so a pivot of (0.5, 0.5) on 1080x1920 pixels is placed at
    // (540, 960).
    transform.SetLocalPosition({pivot.x, pivot.y, 0.0f});
}

Canvas* Canvas::FindInParents(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent())
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

void Canvas::ReadEditorData(const ComponentReader& reader) {
    reader.Value("scaleFactor", _scaleFactor);
    _pixelSize = ReadVector2(reader.Fields(), "pixelSize", _pixelSize);
    _referenceResolution = ReadVector2(reader.Fields(), "referenceResolution", _referenceResolution);
    if (_referenceResolution.x < 0.0f || _referenceResolution.y < 0.0f)
        reader.Fields().Fail("referenceResolution", "must not be negative");
    reader.Link("worldCamera", _worldCamera, true);
}

}  // namespace engine
