/*
 * Runs a test world behind a real SDL window, reads its pictures back as pixels and feeds it
 * input. Tests queue events with the Push functions; Step then ticks the world and lets the view
 * take the events and draw, so a pushed event comes too late for that Step's own tick. Frame and
 * Screen draw without ticking. Screen points count pixels from the bottom-left corner with y up,
 * and become SDL's top-down coordinates when an event is filled in.
 */
#include "WindowWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include <SDL2/SDL.h>

#include "GameElements/UI/UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

void Push(SDL_Event& event) {
    // SDL returns 1 for a queued event, 0 for one that a filter dropped and a negative number for
    // an error. Throwing on both of the last two stops a test at the lost event instead of at some
    // later check.
    if (SDL_PushEvent(&event) != 1) throw std::runtime_error(std::string{"cannot push an event: "} + SDL_GetError());
}

// Where a screen point lies in the window's own coordinates: from its top-left corner, in the
// mouse's units.
Vector2 WindowPoint(const Window& window, Vector2 screenPoint) {
    const Vector2 pixels{static_cast<float>(window.Width()), static_cast<float>(window.Height())};
    // Mouse units per pixel, below 1 on a high-density display. With 1600x1200 pixels over 800x600
    // points the scale is 0.5, so screen point (100, 1100) becomes (50, 50).
    const Vector2 scale = window.PointSize() / pixels;
    return {std::floor(screenPoint.x * scale.x), std::floor((pixels.y - screenPoint.y) * scale.y)};
}

}  // namespace

// Members are built in the order the class declares them, so _window and _neverStopped must stay
// declared above _view, which is handed both here.
WindowWorld::WindowWorld(WorldData data) : TestWorld(data), _view(_window, "", 0, _neverStopped, std::cerr) {}

Image WindowWorld::Frame() {
    Camera* camera = Camera::Main();
    if (!camera) throw std::logic_error("the scene has no main camera");
    _window.FitCamera(*camera);
    _renderer.Draw(*camera, _window.Width(), _window.Height());
    // Read before Present, because a buffer swap may leave the drawn picture undefined.
    Image image = _window.ReadPixels();
    _window.Present();
    return image;
}

Image WindowWorld::Screen() {
    _view.Draw();
    Image image = _window.ReadPixels();
    _window.Present();
    return image;
}

bool WindowWorld::Step() {
    Tick();
    // Counted up before the call, so the first frame shown is number 1.
    return _view.Show(Engine(), ++_frame);
}

bool WindowWorld::StepFor(float seconds) {
    // The slack absorbs rounding. 0.1f is slightly more than 0.1, so with ticks of 0.02 the fifth
    // would fall just short and a sixth would be played.
    const double end = Engine().GetClock().GameTime() + seconds - 1e-6;
    while (Engine().GetClock().GameTime() < end)
        if (!Step()) return false;
    return true;
}

bool WindowWorld::StepUntil(const std::function<bool()>& condition, float maxSeconds) {
    const double end = Engine().GetClock().GameTime() + maxSeconds;
    while (!condition()) {
        // The condition is tested before the time, so one that already holds costs no step, and
        // one that comes true on the last step still counts.
        if (Engine().GetClock().GameTime() >= end || !Step()) return false;
    }
    return true;
}

void WindowWorld::Resize(int width, int height) {
    SDL_Window* window = SDL_GetWindowFromID(_window.Id());
    // SDL keeps a window from going below its minimum size, so the minimum has to drop before the
    // new size is set.
    SDL_SetWindowMinimumSize(window, 1, 1);
    SDL_SetWindowSize(window, width, height);
    // The window system may apply the size later, and _window learns of it through its events. A
    // size that is already right skips the loop; 600 fruitless rounds end in a throw.
    for (int polls = 0; _window.Width() != width || _window.Height() != height; ++polls) {
        if (polls == 600) throw std::runtime_error("the window kept its size");
        _window.PollEvents();
        _window.WaitEvents(5);
    }
}

Rect WindowWorld::ScreenRect(const RectTransform& rect) {
    const Canvas* canvas = Canvas::FindInParents(rect.GetGameObject());
    const Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    const Rect local = rect.GetRect();
    // Two opposite corners are enough for an element that is not rotated: corners at (100, 50) and
    // (300, 90) give a size of (200, 40).
    const Vector2 min =
        RectTransform::WorldToScreenPoint(camera, rect.GetTransform().TransformPoint({local.Min, 0.0f}));
    const Vector2 max =
        RectTransform::WorldToScreenPoint(camera, rect.GetTransform().TransformPoint({local.Max(), 0.0f}));
    return {min, max - min};
}

void PushMouse(const Window& window, std::uint32_t type, Vector2 screenPoint) {
    const Vector2 at = WindowPoint(window, screenPoint);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = window.Id();
        // The button mask makes the move a drag; a plain hover would carry no buttons.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = static_cast<Sint32>(at.x);
        event.motion.y = static_cast<Sint32>(at.y);
    } else {
        event.button.windowID = window.Id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
    }
    Push(event);
}

// Queues both events with no frame between them. A test that needs the button held for some frames
// must call PushMouse itself and step in between.
void Click(const Window& window, Vector2 screenPoint) {
    PushMouse(window, SDL_MOUSEBUTTONDOWN, screenPoint);
    PushMouse(window, SDL_MOUSEBUTTONUP, screenPoint);
}

void PushFinger(const Window& window, std::uint32_t type, std::int64_t finger, Vector2 screenPoint) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    // SDL gives finger positions as fractions of the window with y from the top, so no point scale
    // is needed. In an 800x600 window, (200, 150) becomes (0.25, 0.75).
    event.tfinger.x = screenPoint.x / static_cast<float>(window.Width());
    event.tfinger.y = 1.0f - screenPoint.y / static_cast<float>(window.Height());
    event.tfinger.pressure = 1.0f;
    event.tfinger.windowID = window.Id();
    Push(event);
}

// Queues just the notice: the window itself does not change, and the event's data fields stay
// zero.
void PushWindowEvent(const Window& window, std::uint8_t windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.Id();
    event.window.event = windowEvent;
    Push(event);
}

// Sends a press with no release after it. Only the key symbol is filled in; the scancode and
// modifiers stay zero.
void PushKey(const Window& window, std::int32_t key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window.Id();
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    Push(event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    Push(event);
}

// Takes the camera as it stands, so draw a Frame first if the window's size has changed. The scene
// must have a main camera.
Vector3 WindowWorld::ScreenPoint(Vector3 world) const { return Camera::Main()->WorldToScreenPoint(world); }

Vector3 WindowWorld::ShapeCentre(const ShapeRenderer& shape) { return Vector3{shape.Placement()[3]}; }

GameObject& WindowWorld::Object(const std::string& path) {
    std::istringstream names{path};
    std::string name;
    std::getline(names, name, '/');
    GameObject* at = Scene().Find(name);
    while (at && std::getline(names, name, '/')) {
        GameObject* child = nullptr;
        // Looks at direct children only. Among siblings of the same name the last one wins, as the
        // loop runs on after a match.
        for (Transform* t : at->GetTransform().Children())
            if (t->GetGameObject().Name() == name) child = &t->GetGameObject();
        at = child;
    }
    if (!at) throw std::logic_error("no object at " + path);
    return *at;
}

const RectTransform& WindowWorld::RectOf(const std::string& path) {
    return *Object(path).GetComponent<RectTransform>();
}

Color WindowWorld::GraphicColour(const std::string& path) { return Object(path).GetComponent<Graphic>()->GetColor(); }

// Plays through the base world's calls instead of Step, so _frame does not advance and the window
// shows nothing new until the next draw.
void WindowWorld::StartLevel(float seconds) {
    Load();
    Tick();
    PressPanel();
    RunFor(seconds);
}

bool LooksLike(Pixel pixel, Color colour, float tolerance) {
    const float sum = static_cast<float>(pixel.r + pixel.g + pixel.b) / 255.0f;
    const float expected = colour.r + colour.g + colour.b;
    // Keeps both divisions below from a zero divisor. Channels adding up to 12 or less out of 765
    // are too dark for their mix to mean anything, and a black colour matches no pixel.
    if (sum < 0.05f || expected <= 0.0f) return false;
    // Compares each channel's share of the sum, which shadow leaves alone: pixel (100, 50, 50) has
    // shares 0.5, 0.25 and 0.25, just like colour (1, 0.5, 0.5).
    return std::abs(static_cast<float>(pixel.r) / 255.0f / sum - colour.r / expected) < tolerance &&
           std::abs(static_cast<float>(pixel.g) / 255.0f / sum - colour.g / expected) < tolerance &&
           std::abs(static_cast<float>(pixel.b) / 255.0f / sum - colour.b / expected) < tolerance;
}

float Brightness(Pixel pixel) { return static_cast<float>(pixel.r + pixel.g + pixel.b) / (3.0f * 255.0f); }

bool IsColour(Pixel pixel, Color colour, float tolerance) {
    // A tolerance of 0.04 is about 10 levels of 255: for a channel of 0.5, level 137 passes and
    // 138 does not.
    return std::abs(static_cast<float>(pixel.r) / 255.0f - colour.r) < tolerance &&
           std::abs(static_cast<float>(pixel.g) / 255.0f - colour.g) < tolerance &&
           std::abs(static_cast<float>(pixel.b) / 255.0f - colour.b) < tolerance;
}

Pixel PixelAt(const Image& image, Vector3 screenPoint) {
    // Floor, unlike a bare cast, sends -0.5 to -1, so a point just outside the image is not
    // mistaken for its first column.
    return image.At(static_cast<int>(std::floor(screenPoint.x)), static_cast<int>(std::floor(screenPoint.y)));
}

Vector2 At(const Rect& rect, float x, float y) { return rect.Min + rect.Size * Vector2{x, y}; }

Pixel PixelAt(const Image& image, Vector2 screenPoint) { return PixelAt(image, Vector3{screenPoint, 1.0f}); }

int CountColour(const Image& image, const Rect& area, Color colour, float tolerance) {
    int count = 0;
    // The upper bounds are left out, so areas that share an edge at a whole pixel count none
    // twice: x from 10.6 to 14.2 covers columns 10 to 13. Parts beyond the image are skipped.
    for (int y = static_cast<int>(area.Min.y); y < static_cast<int>(area.Max().y); ++y)
        for (int x = static_cast<int>(area.Min.x); x < static_cast<int>(area.Max().x); ++x)
            if (image.Contains(x, y) && IsColour(image.At(x, y), colour, tolerance)) ++count;
    return count;
}

bool Inside(const Image& image, Vector3 screenPoint, float margin) {
    // A point behind the camera can still land within the window's x and y, so depth is tested
    // too. With a width of 800 and a margin of 10, x may run from 10 up to but not including 790.
    return screenPoint.z > 0.0f && screenPoint.x >= margin && screenPoint.y >= margin &&
           screenPoint.x < static_cast<float>(image.Width) - margin &&
           screenPoint.y < static_cast<float>(image.Height) - margin;
}
