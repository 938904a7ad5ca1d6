#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "support/TestWorld.h"

namespace engine {
class GameObject;
class ShapeRenderer;
}  // namespace engine

// The test world seen through a window: a frame is drawn from the main camera as the window
// run draws it, and read back.
class WindowWorld : public TestWorld {
public:
    WindowWorld();

    // Draws the world as it is now and returns the picture.
    engine::Image Frame();
    // Where the main camera puts a world point, in the window's pixels.
    engine::Vector3 ScreenPoint(engine::Vector3 world) const;
    // The middle of a shape, in the world.
    static engine::Vector3 ShapeCentre(const engine::ShapeRenderer& shape);
    // The object at a path of names below a root object of the scene.
    engine::GameObject& Object(const std::string& path);

    // Presses the first panel's button and plays until the level has been on for that long.
    void StartLevel(float seconds);

    engine::Window& GetWindow() { return _window; }

private:
    engine::Window _window;
    engine::SceneRenderer _renderer;
};

// Whether a pixel shows the colour, lit or in shadow: the same mix of channels, not black.
bool LooksLike(engine::Pixel pixel, engine::Color colour, float tolerance = 0.05f);
// Whether a pixel shows the colour as it is (unlit), channel by channel.
bool IsColour(engine::Pixel pixel, engine::Color colour, float tolerance = 0.04f);
// The pixel under a screen point.
engine::Pixel PixelAt(const engine::Image& image, engine::Vector3 screenPoint);
bool Inside(const engine::Image& image, engine::Vector3 screenPoint, float margin = 0.0f);
