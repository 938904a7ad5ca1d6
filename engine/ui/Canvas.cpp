#include "engine/ui/Canvas.h"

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

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    RefreshLayout();
}

void Canvas::RefreshLayout() {
    Transform& transform = GetTransform();
    // A nested canvas is laid out as an element of the canvas above it.
    const bool nested = transform.Parent() && FindInParents(transform.Parent()->GetGameObject());
    if (_worldCamera || nested) return;
    transform.SetLocalRotation(IdentityRotation());
    transform.SetLocalScale(Vector3{_scaleFactor});
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        transform.SetLocalPosition(Vectors::Zero);
        return;
    }
    rect->SetAnchorMin(Vector2{0.0f});
    rect->SetAnchorMax(Vector2{0.0f});
    rect->SetSizeDelta(_pixelSize / _scaleFactor);
    // The rectangle's lower-left corner on the screen's.
    const Vector2 pivot = rect->Pivot() * _pixelSize;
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
    reader.Link("worldCamera", _worldCamera, true);
}

}  // namespace engine
