#pragma once

#include <string>

#include "engine/render/Image.h"

struct SDL_Window;

namespace engine {

class Camera;

struct WindowSettings {
    std::string Title = "arena";
    // Half the phone's reference screen of 1080 x 1920, so it fits a desktop.
    int Width = 540;
    int Height = 960;
};

// A window on the desktop with an OpenGL 3.3 core context current on the calling thread.
// One window at a time; opening one without a display is an error saying why.
class Window {
public:
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a desktop is there to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayAvailable();

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // Whether buffer swaps wait for the display's refresh.
    bool HasVsync() const { return _vsync; }

    // Handles the window's pending events; false once it has been asked to close.
    bool PollEvents();
    // Shows what was drawn since the last call.
    void Present();
    // The picture drawn since the last Present, bottom row first.
    Image ReadPixels() const;

    // Gives the camera the window's size, so that its screen points are the window's pixels.
    void FitCamera(Camera& camera) const;

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    bool _closeRequested = false;
};

}  // namespace engine
