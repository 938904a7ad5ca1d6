#include "engine/render/Window.h"

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/presentation/Camera.h"
#include "engine/render/XErrors.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;
// Small enough for any desktop, large enough for the panels to read.
constexpr int MIN_WIDTH = 270;
constexpr int MIN_HEIGHT = 480;

// The GL driver keeps its one-time set-up to the end of the process but is unloaded before the
// sanitizers' leak check, which then finds the set-up unreachable. Keeping the libraries loaded
// leaves it reachable from the driver's own globals.
void KeepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD only reopens what is already loaded, and RTLD_NODELETE then pins it. The
            // main program is listed with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// Taken before the window library shuts down, which clears it. Where the library gives no
// reason, the X server's error is the driver's.
std::string FailureReason() {
    std::string reason = SDL_GetError();
    if (reason.empty()) reason = XErrors::Last();
    return reason.empty() ? "the driver gave no reason" : reason;
}

[[noreturn]] void Fail(const std::string& what, const std::string& reason) {
    KeepLibrariesLoaded();  // a driver that got half-way has its set-up too
    SDL_Quit();
    XErrors::Uninstall();
    throw std::runtime_error(
        "cannot open the window: " + what + ": " + reason + "; the window needs OpenGL " + std::to_string(GL_MAJOR) +
        "." + std::to_string(GL_MINOR) +
        " core: install Mesa's drivers (Debian: libgl1-mesa-dri libglx-mesa0 libegl-mesa0) or a graphics "
        "driver that has it, or play headless");
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The drivers of the displays the environment names. Left to itself the window library falls
// back to an off-screen driver, whose window nobody sees.
std::string RealDrivers() {
    std::string drivers = IsSet("DISPLAY") ? "x11" : "";
    if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// Which of the named displays cannot be reached, in words.
std::string Unreachable() {
    const auto named = [](const char* variable) {
        return std::string{"'"} + std::getenv(variable) + "' (" + variable + ")";
    };
    if (IsSet("DISPLAY") && IsSet("WAYLAND_DISPLAY"))
        return "neither the display " + named("DISPLAY") + " nor " + named("WAYLAND_DISPLAY") + " can be reached";
    return "the display " + named(IsSet("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY") + " cannot be reached";
}

// SIGINT and SIGTERM stay the game's own, which quits through the same path as a close.
bool TryVideo() {
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A driver the user names in SDL_VIDEODRIVER comes before this.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, RealDrivers().c_str());
    SDL_ClearError();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// A busy X server now and then turns a connection away for the moment (EAGAIN), so a display
// counts as unreachable only once it has turned away a few tries.
void InitializeVideo() {
    constexpr int TRIES = 5;
    constexpr auto BETWEEN_TRIES = std::chrono::milliseconds{20};
    if (IsSet("DISPLAY")) XErrors::Install();
    for (int attempt = 1; !TryVideo(); ++attempt) {
        const std::string reason = SDL_GetError();
        SDL_Quit();
        if (attempt == TRIES) {
            XErrors::Uninstall();
            throw NoDisplayError(Unreachable() + " (" + reason + ")");
        }
        std::this_thread::sleep_for(BETWEEN_TRIES);
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The session bus library keeps its connection to the end of the process. That is expected,
// so the count of what was suppressed would only stand after a run's last line.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// The GL driver's threads can hold a dynamic TLS range that the sanitizer records wrongly (it
// starts near address 0), and the leak check then crashes while scanning it. Without recording
// those ranges the check runs, and the driver's memory stays reachable from its globals.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

bool Window::DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

void Window::SetConnectionLostHandler(std::function<void(const std::string&)> handler) {
    XErrors::SetConnectionLostHandler(std::move(handler));
}

Window::Window(const WindowSettings& settings) {
    if (!DisplayAvailable()) throw NoDisplayError("there is no display (DISPLAY or WAYLAND_DISPLAY is not set)");
    InitializeVideo();
    SDL_ClearError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.Width,
                               settings.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!_window) Fail("no window", FailureReason());
    SDL_ClearError();
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = FailureReason();
        SDL_DestroyWindow(_window);
        Fail("no OpenGL " + std::to_string(GL_MAJOR) + "." + std::to_string(GL_MINOR) + " core context", reason);
    }
    SDL_SetWindowMinimumSize(_window, MIN_WIDTH, MIN_HEIGHT);
    KeepLibrariesLoaded();
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
}

Window::~Window() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
    XErrors::Uninstall();
}

std::string Window::Description() const {
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string{value ? value : "?"};
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return std::string{driver ? driver : "?"} + " video driver, OpenGL " + text(GL_VERSION) + " on " +
           text(GL_RENDERER);
}

int Window::Width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(_window, &width, nullptr);
    return width;
}

int Window::Height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(_window, nullptr, &height);
    return height;
}

bool Window::PollEvents(bool deliverPointers) {
    // Canvases are fitted before any pointer event is handled, so that hits are judged against the
    // current size.
    if (deliverPointers) FitCanvases();
    const bool wasAway = Away();
    SDL_Event event;
    while (!_closeRequested && SDL_PollEvent(&event)) {
        Handle(event, deliverPointers);
        // Events after the change stay queued for the next call. With focus lost and regained in
        // one batch, the first call returns away and the second returns present, so the caller
        // sees both.
        if (Away() != wasAway) break;
    }
    if (Away() && deliverPointers) _pointers.ReleaseAll();
    return !_closeRequested;
}

void Window::Handle(const SDL_Event& event, bool deliverPointers) {
    switch (event.type) {
        case SDL_QUIT: _closeRequested = true; break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) _closeRequested = true;
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
        default:
            if (deliverPointers)
                _pointers.Handle(event, PointSize(),
                                 Vector2{static_cast<float>(Width()), static_cast<float>(Height())});
            break;
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: _closeRequested = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: _minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: _minimized = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: FitCanvases(); break;
        default: break;
    }
}

// With a null event SDL leaves the arriving event in the queue, where PollEvents finds it.
void Window::WaitEvents(int milliseconds) const { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Window::Present() { SDL_GL_SwapWindow(_window); }

// Call before Present: the back buffer's content is undefined after a swap. Needs the GL context
// current.
Image Window::ReadPixels() const {
    Image image;
    image.Width = Width();
    image.Height = Height();
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    return image;
}

void Window::FitCamera(Camera& camera) const {
    const int width = Width();
    const int height = Height();
    if (width > 0 && height > 0 && (camera.PixelWidth() != width || camera.PixelHeight() != height))
        camera.SetScreenSize(width, height);
}

void Window::FitCanvases() const {
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0) return;
    for (Canvas* canvas : Canvas::Members())
        if (canvas->IsRoot() && !canvas->WorldCamera())
            canvas->FitScreen({static_cast<float>(width), static_cast<float>(height)});
}

unsigned Window::Id() const { return SDL_GetWindowID(_window); }

Vector2 Window::PointSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
