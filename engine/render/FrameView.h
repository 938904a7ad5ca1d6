#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Math.h"

namespace engine {

class Camera;

// What every pass of a frame needs to know of the camera and the light.
struct FrameView {
    // From the camera, with its field of view and its screen's aspect, so that a drawn point
    // lands where the camera's WorldToScreenPoint puts it.
    static FrameView Of(const Camera& camera);

    glm::mat4 ViewProjection{1.0f};
    Vector3 CameraPosition{0.0f};
    Vector3 CameraRight{1.0f, 0.0f, 0.0f};
    Vector3 CameraUp{0.0f, 1.0f, 0.0f};
    Vector3 TowardsLight{0.0f, 1.0f, 0.0f};
    Vector3 LightColor{1.0f};
    Vector3 Ambient{0.3f};
    double Time = 0.0;  // game time, for what fades with age
};

}  // namespace engine
