#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <string>

#include "GameRun.h"

namespace engine {
class Window;
}  // namespace engine

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The choice between the window and a headless run, made on the command line: the window where
// there is a display, unless --headless; --window or --screenshot insist on it.
//
// The window draws every frame and prints the headless run's lines. Its frames are fixed steps of
// 1/60 s paced to the clock, except for a screenshot, which plays them as fast as they come and
// as repeatably as a headless run. In the window the player presses the panels (--press-after
// only when given) and plays on until closing it (--levels only when given).
class WindowChoice {
public:
    // --window, --headless, --screenshot PATH and --frames N.
    void AddFlags(CLI::App& app);

    // Plays in the window when that was chosen and returns the exit code; none when the run is to
    // be headless, which is said in one line when nothing asked for it.
    std::optional<int> Run(const CLI::App& app, RunOptions options, std::ostream& out, std::ostream& err,
                           const volatile std::sig_atomic_t& stop) const;

private:
    int RunInWindow(engine::Window& screen, RunOptions options, std::ostream& out, std::ostream& err,
                    const volatile std::sig_atomic_t& stop) const;

    std::string _screenshotPath;
    int _frames = 0;
    bool _headless = false;
    bool _window = false;
    CLI::Option* _screenshot = nullptr;
};
