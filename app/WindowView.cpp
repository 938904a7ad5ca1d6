#include "WindowView.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/presentation/Camera.h"
#include "engine/render/Window.h"

namespace {

// How long a window that is away sleeps between looks at its events.
constexpr int AWAY_WAIT_MILLISECONDS = 100;

}  // namespace

WindowView::WindowView(engine::Window& window, std::string screenshotPath, int frames, const volatile std::sig_atomic_t& stop,
                       std::ostream& err)
    : _window(window), _screenshotPath(std::move(screenshotPath)), _frames(frames), _stop(stop), _err(err) {
    engine::Window::SetConnectionLostHandler([this](const std::string& reason) { LoseDisplay(reason); });
}

WindowView::~WindowView() { engine::Window::SetConnectionLostHandler({}); }

// The display is reached only while a frame is shown, so that is where it can be found gone.
bool WindowView::Show(engine::Engine& engine, std::int64_t frame) {
    _showing = &engine;
    const bool goOn = ShowFrame(engine, frame);
    _showing = nullptr;
    return goOn;
}

// The display library cannot go on, and nor can the process; the quit saves what was played.
void WindowView::LoseDisplay(const std::string& reason) {
    std::string line = "arena: " + reason;
    if (_showing) {
        _showing->Quit();
        if (const auto& failure = _showing->Failure()) line += "; " + *failure;
    }
    std::cout.flush();
    _err << line << std::endl;
    std::fflush(nullptr);
    std::_Exit(1);
}

bool WindowView::ShowFrame(engine::Engine& engine, std::int64_t frame) {
    if (!_window.PollEvents() || !WaitWhileAway(engine)) return false;
    Draw();
    if (!_screenshotPath.empty() && frame >= _frames) {
        Screenshot();
        return false;
    }
    _window.Present();
    return true;
}

// The game holds still while the window is away; the picture is kept up for when it shows.
bool WindowView::WaitWhileAway(engine::Engine& engine) {
    if (!_window.Away()) return true;
    engine.Pause(true);
    while (_window.Away()) {
        // A stop is not a close, so it returns true and leaves the ending to the run, which holds
        // the same flag.
        if (_stop) return true;
        _window.WaitEvents(AWAY_WAIT_MILLISECONDS);
        if (!_window.PollEvents()) return false;
        // A minimised window needs no picture, but one that merely lost focus may still be visible
        // and is redrawn.
        if (_window.Minimized()) continue;
        Draw();
        _window.Present();
    }
    engine.Pause(false);
    return true;
}

void WindowView::ShowFailure(const std::string& reason) {
    while (true) {
        DrawFailure(reason);
        if (!_screenshotPath.empty()) {
            Screenshot();
            return;
        }
        _window.Present();
        if (_stop) return;
        _window.WaitEvents(AWAY_WAIT_MILLISECONDS);
        // The game is over: a click reaches nothing of it.
        if (!_window.PollEvents(false)) return;
    }
}

void WindowView::Draw() {
    _window.FitCanvases();
    const int width = _window.Width();
    const int height = _window.Height();
    if (engine::Camera* camera = engine::Camera::Main()) {
        _window.FitCamera(*camera);
        _scene.Draw(*camera, width, height);
    } else {
        // With no main camera the old scene is still cleared, so that it does not stay behind the
        // canvases.
        _scene.Clear(width, height);
    }
    _canvas.Draw(width, height);
}

void WindowView::DrawFailure(const std::string& reason) {
    Draw();
    _canvas.DrawNotice("Error", reason, "Close the window to quit.", _window.Width(), _window.Height());
}

void WindowView::Screenshot() {
    try {
        engine::WritePng(_window.ReadPixels(), _screenshotPath);
    } catch (const std::exception& e) {
        // The reason is kept rather than thrown, for RunInWindow to report after the run.
        _screenshotFailure = e.what();
    }
}
