#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/render/PointerInput.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Camera;

struct WindowSettings {
    std::string Title = "arena";
    // Half the phone's reference screen of 1080 x 1920, so it fits a 1080p desktop; the
    // player may resize it.
    int Width = 540;
    int Height = 960;
};

// The display that DISPLAY or WAYLAND_DISPLAY names cannot be reached.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window on the desktop with an OpenGL 3.3 core context current on the calling thread, on a
// real video driver (X11 or Wayland, as the display variables name one), never on an
// off-screen one that nobody sees. One window at a time; opening one without a display that
// can be reached is a NoDisplayError, and any other failure an error saying why. Its mouse and
// touch events go to the UI event system; the close button and Escape ask it to close; it is
// away while minimised or without the keyboard's focus.
class Window {
public:
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a desktop is named to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayAvailable();

    // Called with the reason when the connection to the X display breaks, from inside the
    // display library's call that found it: the process cannot go on drawing, so the handler
    // saves what must be saved and ends it. When there is none, or it returns, the process
    // ends with the display library's own message.
    static void SetConnectionLostHandler(std::function<void(const std::string& reason)> handler);

    // The video driver it runs on and the OpenGL that draws, in words.
    std::string Description() const;

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // Whether buffer swaps wait for the display's refresh.
    bool HasVsync() const { return _vsync; }

    // Handles the window's pending events, up to a change of its being away, so that the
    // caller can pause or resume the app before the next ones; false once it has been asked
    // to close. Pointer events go to the UI event system, on canvases fitted to the window,
    // unless `deliverPointers` is off; pointers still down when the window goes away are
    // released.
    bool PollEvents(bool deliverPointers = true);
    // Waits up to that long for an event to come.
    void WaitEvents(int milliseconds) const;
    // Minimised, or another window has the keyboard's focus.
    bool Away() const { return _minimized || !_focused; }
    bool Minimized() const { return _minimized; }
    // Shows what was drawn since the last call.
    void Present();
    // The picture drawn since the last Present, bottom row first.
    Image ReadPixels() const;

    // Gives the camera the window's size, so that its screen points are the window's pixels.
    void FitCamera(Camera& camera) const;
    // Gives every screen-overlay canvas the window's size, and so its scale factor.
    void FitCanvases() const;

    // The window's identifier and its size in the mouse's coordinates, for those who make its
    // events.
    unsigned Id() const;
    Vector2 PointSize() const;

private:
    void Handle(const SDL_Event& event, bool deliverPointers);
    void HandleWindowEvent(const SDL_Event& event);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _closeRequested = false;
    bool _minimized = false;
    bool _focused = true;
    PointerInput _pointers;
};

}  // namespace engine
