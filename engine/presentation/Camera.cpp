/*
 * Projects world points to pixels and finds the main camera among the enabled ones. The projection
 * depends on the transform, the vertical field of view and the screen size, which the setter and
 * the editor reader both keep positive because Aspect divides by the height.
 */
#include "engine/presentation/Camera.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ColorField.h"

namespace engine {
namespace {
// Keeps a point in the camera's own plane from dividing by zero.
constexpr float MIN_DEPTH = 1e-6f;
}  // namespace

Camera* Camera::Main() {
    for (Camera* camera : Members())
        if (camera->_isMain) return camera;
    return nullptr;
}

void Camera::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("A camera's screen size must be positive.");
    _pixelWidth = width;
    _pixelHeight = height;
}

// Divides by the half-extent of the view at the point's depth, so the visible range becomes -1 to
// 1, then maps that to pixels. With 60 degrees on 1080 x 1920, local (0, 5.77, 10) gives y = 1, so
// pixel (540, 1920). Points outside the view are not clamped.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& transform = GetTransform();
    const Vector3 local = Math::Inverse(transform.Rotation()) * (world - transform.Position());
    const float depth = std::abs(local.z) < MIN_DEPTH ? std::copysign(MIN_DEPTH, local.z) : local.z;
    const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const float x = local.x / (depth * halfHeight * Aspect());
    const float y = local.y / (depth * halfHeight);
    // Returns the true depth, not the guarded one; a negative z tells the caller that the point
    // lies behind the camera.
    return {(x + 1.0f) * 0.5f * static_cast<float>(_pixelWidth), (y + 1.0f) * 0.5f * static_cast<float>(_pixelHeight),
            local.z};
}

void Camera::ReadEditorData(const ComponentReader& reader) {
    reader.Value("main", _isMain);
    reader.Value("fieldOfView", _fieldOfView);
    _backgroundColor = ReadColor(reader.Fields(), "backgroundColor", _backgroundColor);
    // Written as a negated range so that NaN fails too.
    if (!(_fieldOfView > 0.0f && _fieldOfView < 180.0f))
        reader.Fields().Fail("fieldOfView", "must lie between 0 and 180 degrees");
    int width = _pixelWidth;
    int height = _pixelHeight;
    reader.Value("screenWidth", width);
    reader.Value("screenHeight", height);
    if (width <= 0) reader.Fields().Fail("screenWidth", "must be positive");
    if (height <= 0) reader.Fields().Fail("screenHeight", "must be positive");
    _pixelWidth = width;
    _pixelHeight = height;
}

}  // namespace engine
