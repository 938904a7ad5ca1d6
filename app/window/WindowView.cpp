#include "WindowView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "engine/ads/MobileAds.h"
#include "engine/core/Engine.h"
#include "engine/presentation/Camera.h"
#include "engine/render/Window.h"

namespace {

// How long a window that is away sleeps between looks at its events.
constexpr int AWAY_WAIT_MILLISECONDS = 100;
// How long a window without vsync waits for events between pictures of an ad.
constexpr int AD_WAIT_MILLISECONDS = 16;

}  // namespace

WindowView::WindowView(engine::Window& window, std::string screenshotPath, int frames,
                       const volatile std::sig_atomic_t& stop, std::ostream& err)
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
    FitAds();
    if (!_window.PollEvents() || !WaitWhileAway(engine) || !WaitWhileAdShows(engine, frame)) return false;
    Draw();
    if (ScreenshotDue(frame)) {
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
        if (_stop) return true;
        _window.WaitEvents(AWAY_WAIT_MILLISECONDS);
        if (!_window.PollEvents()) return false;
        if (_window.Minimized()) continue;
        Draw();
        _window.Present();
    }
    engine.Pause(false);
    return true;
}

// The game holds still under a full-screen ad until the player closes it, or it closes by
// itself once left alone for long enough.
bool WindowView::WaitWhileAdShows(engine::Engine& engine, std::int64_t frame) {
    const engine::MobileAds& ads = engine::MobileAds::Current();
    if (!ads.ShownAd()) return true;
    engine.Pause(true);
    while (ads.ShownAd()) {
        if (_stop) return true;
        if (!ShowAdFrame(frame)) return false;
    }
    engine.Pause(false);
    return true;
}

// The ad's time runs on the clock; a screenshot, played as fast as it can, counts a frame a
// picture instead, so that it repeats.
bool WindowView::ShowAdFrame(std::int64_t frame) {
    using Clock = std::chrono::steady_clock;
    const bool realtime = _screenshotPath.empty();
    const Clock::time_point start = Clock::now();
    if (!_window.Away()) {
        Draw();
        if (ScreenshotDue(frame)) {
            Screenshot();
            return false;
        }
        _window.Present();
        ++_adFrames;
    }
    if (realtime && (_window.Away() || !_window.HasVsync()))
        _window.WaitEvents(_window.Away() ? AWAY_WAIT_MILLISECONDS : AD_WAIT_MILLISECONDS);
    if (!_window.PollEvents()) return false;
    if (_window.Away()) return true;
    const double seconds =
        realtime ? std::chrono::duration<double>(Clock::now() - start).count() : GameRun::FRAME_SECONDS;
    engine::MobileAds::Current().AdvanceWhilePaused(seconds);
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
    FitAds();
    const int width = _window.Width();
    const int height = _window.Height();
    if (engine::Camera* camera = engine::Camera::Main()) {
        _window.FitCamera(*camera);
        _scene.Draw(*camera, width, height);
    } else {
        _scene.Clear(width, height);
    }
    _canvas.Draw(width, height);
    _canvas.DrawAds(engine::MobileAds::Current(), width, height);
}

// The ads are sized and placed in the window's points, as a phone's in its density-independent ones.
void WindowView::FitAds() const {
    const int width = _window.Width();
    const int height = _window.Height();
    const float points = _window.PointSize().x;
    if (width <= 0 || height <= 0 || points <= 0.0f) return;
    engine::MobileAds::Current().SetScreen(engine::AdScreen{width, height, static_cast<float>(width) / points});
}

void WindowView::DrawFailure(const std::string& reason) {
    Draw();
    _canvas.DrawNotice("Error", reason, "Close the window to quit.", _window.Width(), _window.Height());
}

void WindowView::Screenshot() {
    try {
        engine::WritePng(_window.ReadPixels(), _screenshotPath);
    } catch (const std::exception& e) {
        _screenshotFailure = e.what();
    }
}
