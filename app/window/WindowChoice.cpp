/*
 * Settles from the parsed flags and the display at hand whether a run plays in a window. AddFlags
 * must come first, since Run reads the option it stores in `_screenshot`. Run then returns an exit
 * code when the window run took place or could not start, or nothing, which leaves the headless
 * run to the caller. The run options are changed only once a window is open.
 */
#include "WindowChoice.h"

#include <climits>
#include <exception>
#include <limits>
#include <memory>
#include <ostream>

#include <CLI/CLI.hpp>

#include "FlagChecks.h"
#include "WindowView.h"
#include "engine/render/Window.h"

void WindowChoice::AddFlags(CLI::App& app) {
    auto* headless = app.add_flag("--headless", _headless, "Play without a window, even where there is a display");
    app.add_flag("--window", _window,
                 "Play in a window (the default where there is a display); its panels wait for the player unless "
                 "--press-after, and it plays on until closed unless --levels")
        ->excludes(headless);
    _screenshot = app.add_option("--screenshot", _screenshotPath,
                                 "Play --frames frames, write the window's picture to this PNG file and end")
                      ->check(CLI::Validator{[](std::string& text) { return CheckPictureFile(text); }, "FILE"})
                      ->excludes(headless);
    auto* frames = app.add_option("--frames", _frames, "The frames to play before the screenshot")
                       ->check(NumberFrom(1, INT_MAX, true, "a whole number of frames, 1 or more"))
                       ->needs(_screenshot);
    // The two flags need each other, so `_frames` keeps its 0 only when no screenshot is asked
    // for.
    _screenshot->needs(frames);
}

std::optional<int> WindowChoice::Run(const CLI::App& app, RunOptions options, std::ostream& out, std::ostream& err,
                                     const volatile std::sig_atomic_t& stop) const {
    // Either flag turns a missing display into an error instead of a reason to play headless. Both
    // exclude --headless, so the two wishes cannot meet below.
    const bool insisted = _window || *_screenshot;
    if (insisted && !engine::Window::DisplayAvailable()) {
        err << "arena: --window and --screenshot need a display, and neither DISPLAY nor WAYLAND_DISPLAY is set\n";
        return 1;
    }
    if (!insisted && (_headless || !engine::Window::DisplayAvailable())) {
        if (!_headless) err << "No display (DISPLAY or WAYLAND_DISPLAY is not set): playing headless\n";
        return std::nullopt;
    }
    // A display that is named but cannot be reached is no display either.
    std::unique_ptr<engine::Window> screen;
    try {
        screen = std::make_unique<engine::Window>();
    } catch (const engine::NoDisplayError& e) {
        if (insisted) {
            err << "arena: --window and --screenshot need a display, and " << e.what() << '\n';
            return 1;
        }
        err << "No display: " << e.what() << "; playing headless\n";
        return std::nullopt;
    } catch (const std::exception& e) {
        // Unlike a missing display, this does not fall back to headless, whether a window was
        // insisted on or not.
        err << "arena: " << e.what() << '\n';
        return 1;
    }
    if (!options.Quiet) out << "Window on the " << screen->Description() << '\n';
    // The count tells a typed value from a default: a typed --levels 3 stays 3, while the default
    // 3 gives way to the largest int.
    if (app.count("--press-after") == 0) options.PressAfterSeconds.reset();
    if (app.count("--levels") == 0) options.Levels = std::numeric_limits<int>::max();
    return RunInWindow(*screen, std::move(options), out, err, stop);
}

int WindowChoice::RunInWindow(engine::Window& screen, RunOptions options, std::ostream& out, std::ostream& err,
                              const volatile std::sig_atomic_t& stop) const {
    options.Realtime = _screenshotPath.empty();
    try {
        WindowView view{screen, _screenshotPath, _frames, stop, err};
        const int code = GameRun{options, out, err}.Run(stop, &view);
        // The picture is written during the run and its failure kept by the view, so it is looked
        // up here and makes the exit code 1 even when the run returned 0.
        if (view.ScreenshotFailure().empty()) return code;
        err << "arena: " << view.ScreenshotFailure() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "arena: " << e.what() << '\n';
        return 1;
    }
}
