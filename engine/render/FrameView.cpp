#include "engine/render/FrameView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Light.h"

namespace engine {
namespace {

constexpr float NEAR_PLANE = 0.3f;
constexpr float FAR_PLANE = 500.0f;
// Without a light in the scene, one from above and behind the viewer's right shoulder.
const Vector3 DEFAULT_TOWARDS_LIGHT = glm::normalize(Vector3{-0.4f, 1.0f, -0.5f});

// The camera looks along its +z with x right and y up, as the screen's axes run, so depth
// needs no flip: view z from the near to the far plane maps onto -1..1.
glm::mat4 Projection(float fieldOfView, float aspect) {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::mat4 projection{0.0f};
    projection[0][0] = 1.0f / (halfHeight * aspect);
    projection[1][1] = 1.0f / halfHeight;
    projection[2][2] = (FAR_PLANE + NEAR_PLANE) / (FAR_PLANE - NEAR_PLANE);
    projection[2][3] = 1.0f;
    projection[3][2] = -2.0f * FAR_PLANE * NEAR_PLANE / (FAR_PLANE - NEAR_PLANE);
    return projection;
}

Vector3 Rgb(Color c, float scale = 1.0f) { return Vector3{c.r, c.g, c.b} * scale; }

}  // namespace

FrameView FrameView::Of(const Camera& camera) {
    const Transform& transform = camera.GetTransform();
    const Quaternion rotation = transform.Rotation();
    FrameView view;
    view.CameraPosition = transform.Position();
    view.CameraRight = rotation * Vectors::Right;
    view.CameraUp = rotation * Vectors::Up;
    const glm::mat4 worldToCamera =
        glm::mat4_cast(Math::Inverse(rotation)) * glm::translate(glm::mat4{1.0f}, -view.CameraPosition);
    view.ViewProjection = Projection(camera.FieldOfView(), camera.Aspect()) * worldToCamera;
    view.TowardsLight = DEFAULT_TOWARDS_LIGHT;
    if (const Light* light = Light::Main()) {
        view.TowardsLight = -light->GetTransform().Forward();
        view.LightColor = Rgb(light->GetColor(), light->Intensity());
        view.Ambient = Rgb(light->Ambient());
    }
    if (Engine::HasCurrent()) view.Time = Engine::Current().GetClock().GameTime();
    return view;
}

}  // namespace engine
