#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

#include "window/WindowView.h"
#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Rect.h"
#include "support/TestWorld.h"

namespace engine {
class GameObject;
class RectTransform;
class ShapeRenderer;
}  // namespace engine

// The test world seen through a window: a frame is drawn from the main camera as the window
// run draws it, and read back. Events pushed into the window's queue reach the world as the
// window run hands them on.
class WindowWorld : public TestWorld {
public:
    explicit WindowWorld(WorldData data = WorldData::Small);

    // Draws the scene as it is now, without the canvases, and returns the picture.
    engine::Image Frame();
    // The picture the window run shows now: the scene with the canvases over it.
    engine::Image Screen();
    // One frame as the window run plays it: a tick, then the window's events and its picture;
    // false once the window was asked to close.
    bool Step();
    bool StepFor(float seconds);
    // Steps until the condition holds; false when it did not within the time, or the window closed.
    bool StepUntil(const std::function<bool()>& condition, float maxSeconds);
    // Gives the window that size, below its own minimum too, and waits until it has it.
    void Resize(int width, int height);

    // Where an element's layout rectangle lies on the screen, in pixels.
    static engine::Rect ScreenRect(const engine::RectTransform& rect);
    static engine::Vector2 ScreenCentre(const engine::RectTransform& rect) { return ScreenRect(rect).Center(); }

    // Where the main camera puts a world point, in the window's pixels.
    engine::Vector3 ScreenPoint(engine::Vector3 world) const;
    // The middle of a shape as it stands now, in the world.
    static engine::Vector3 ShapeCentre(const engine::ShapeRenderer& shape);
    // The object at a path of names below a root object of the scene.
    engine::GameObject& Object(const std::string& path);
    const engine::RectTransform& RectOf(const std::string& path);
    engine::Color GraphicColour(const std::string& path);

    // Presses the first panel's button and plays until the level has been on for that long.
    void StartLevel(float seconds);

    engine::Window& GetWindow() { return _window; }
    WindowView& View() { return _view; }

private:
    engine::Window _window;
    engine::SceneRenderer _renderer;
    volatile std::sig_atomic_t _neverStopped = 0;
    WindowView _view;
    std::int64_t _frame = 0;
};

// Events for the window's queue, as the desktop sends them; screen points are in pixels from
// the bottom-left corner.
// A mouse event of the left button (a press, a move with it held, a release).
void PushMouse(const engine::Window& window, std::uint32_t type, engine::Vector2 screenPoint);
// A press and a release at the point.
void Click(const engine::Window& window, engine::Vector2 screenPoint);
void PushFinger(const engine::Window& window, std::uint32_t type, std::int64_t finger, engine::Vector2 screenPoint);
void PushWindowEvent(const engine::Window& window, std::uint8_t windowEvent);
void PushKey(const engine::Window& window, std::int32_t key);
void PushQuit();

// Whether a pixel shows the colour, lit or in shadow: the same mix of channels, not black.
bool LooksLike(engine::Pixel pixel, engine::Color colour, float tolerance = 0.05f);
float Brightness(engine::Pixel pixel);
// Whether a pixel shows the colour as it is (unlit), channel by channel.
bool IsColour(engine::Pixel pixel, engine::Color colour, float tolerance = 0.04f);
// A point of a rectangle, at fractions of its size from its lower-left corner.
engine::Vector2 At(const engine::Rect& rect, float x, float y);
// The pixel under a screen point.
engine::Pixel PixelAt(const engine::Image& image, engine::Vector3 screenPoint);
engine::Pixel PixelAt(const engine::Image& image, engine::Vector2 screenPoint);
// How many pixels in the area show the colour as it is.
int CountColour(const engine::Image& image, const engine::Rect& area, engine::Color colour, float tolerance = 0.04f);
bool Inside(const engine::Image& image, engine::Vector3 screenPoint, float margin = 0.0f);
