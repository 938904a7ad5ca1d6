#include "WindowWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "GameElements/UI/UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ShapeRenderer.h"

using namespace engine;

WindowWorld::WindowWorld() = default;

Image WindowWorld::Frame() {
    Camera* camera = Camera::Main();
    if (!camera) throw std::logic_error("the scene has no main camera");
    _window.FitCamera(*camera);
    _renderer.Draw(*camera, _window.Width(), _window.Height());
    Image image = _window.ReadPixels();
    _window.Present();
    return image;
}

Vector3 WindowWorld::ScreenPoint(Vector3 world) const { return Camera::Main()->WorldToScreenPoint(world); }

Vector3 WindowWorld::ShapeCentre(const ShapeRenderer& shape) { return shape.GetTransform().TransformPoint(shape.Center()); }

GameObject& WindowWorld::Object(const std::string& path) {
    std::istringstream names{path};
    std::string name;
    std::getline(names, name, '/');
    GameObject* at = Scene().Find(name);
    while (at && std::getline(names, name, '/')) {
        GameObject* child = nullptr;
        for (Transform* t : at->GetTransform().Children())
            if (t->GetGameObject().Name() == name) child = &t->GetGameObject();
        at = child;
    }
    if (!at) throw std::logic_error("no object at " + path);
    return *at;
}

void WindowWorld::StartLevel(float seconds) {
    Load();
    Tick();
    PressPanel();
    RunFor(seconds);
}

bool LooksLike(Pixel pixel, Color colour, float tolerance) {
    const float sum = static_cast<float>(pixel.r + pixel.g + pixel.b) / 255.0f;
    const float expected = colour.r + colour.g + colour.b;
    if (sum < 0.05f || expected <= 0.0f) return false;
    return std::abs(static_cast<float>(pixel.r) / 255.0f / sum - colour.r / expected) < tolerance &&
           std::abs(static_cast<float>(pixel.g) / 255.0f / sum - colour.g / expected) < tolerance &&
           std::abs(static_cast<float>(pixel.b) / 255.0f / sum - colour.b / expected) < tolerance;
}

bool IsColour(Pixel pixel, Color colour, float tolerance) {
    return std::abs(static_cast<float>(pixel.r) / 255.0f - colour.r) < tolerance &&
           std::abs(static_cast<float>(pixel.g) / 255.0f - colour.g) < tolerance &&
           std::abs(static_cast<float>(pixel.b) / 255.0f - colour.b) < tolerance;
}

Pixel PixelAt(const Image& image, Vector3 screenPoint) {
    return image.At(static_cast<int>(std::floor(screenPoint.x)), static_cast<int>(std::floor(screenPoint.y)));
}

bool Inside(const Image& image, Vector3 screenPoint, float margin) {
    return screenPoint.z > 0.0f && screenPoint.x >= margin && screenPoint.y >= margin &&
           screenPoint.x < static_cast<float>(image.Width) - margin && screenPoint.y < static_cast<float>(image.Height) - margin;
}
