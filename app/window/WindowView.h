#pragma once

#include <csignal>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "GameRun.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {
class Window;
}

// What the window shows of a run: after each frame, the scene from the main camera with the
// canvases and the ad service's ads over it, fitted to the window's size. The window's events
// come first: pointers reach the ads and the game's UI, a close ends the run, and while the
// window is away (minimised, or without focus) or a full-screen ad covers it, the app is
// paused and the game waits for it to come back, as a phone's game waits under an ad's own
// screen. A display that goes away ends the process: the game quits, which saves the progress,
// and the reason is the last line on `err`.
class WindowView final : public RunView {
public:
    // With a path, the picture is written there after that many frames and the run ends.
    WindowView(engine::Window& window, std::string screenshotPath, int frames, const volatile std::sig_atomic_t& stop,
               std::ostream& err);
    ~WindowView() override;
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    bool Show(engine::Engine& engine, std::int64_t frame) override;
    // Shows the reason over the last picture until the window is closed (or the run stopped);
    // with a screenshot path, writes that picture instead.
    void ShowFailure(const std::string& reason) override;

    // Draws what the window is to show now, without showing it yet.
    void Draw();
    void DrawFailure(const std::string& reason);

    // Why the picture could not be written; empty when it was.
    const std::string& ScreenshotFailure() const { return _screenshotFailure; }

private:
    bool ShowFrame(engine::Engine& engine, std::int64_t frame);
    bool WaitWhileAway(engine::Engine& engine);
    bool WaitWhileAdShows(engine::Engine& engine, std::int64_t frame);
    // One picture of the ad and the events after it; false once the run is to end.
    bool ShowAdFrame(std::int64_t frame);
    void FitAds() const;
    bool ScreenshotDue(std::int64_t frame) const { return !_screenshotPath.empty() && frame + _adFrames >= _frames; }
    void Screenshot();
    [[noreturn]] void LoseDisplay(const std::string& reason);

    engine::Window& _window;
    std::string _screenshotPath;
    int _frames;
    const volatile std::sig_atomic_t& _stop;
    std::ostream& _err;
    engine::Engine* _showing = nullptr;  // the engine whose frame is being shown
    engine::SceneRenderer _scene;
    engine::CanvasRenderer _canvas;
    std::string _screenshotFailure;
    // Pictures shown while a full-screen ad held the game; a screenshot counts them as frames.
    std::int64_t _adFrames = 0;
};
