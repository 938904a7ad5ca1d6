#pragma once

#include <csignal>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Scene;
}
class UIPanel;

struct RunOptions {
    static constexpr int MAX_PRESS_AFTER_SECONDS = 600;

    int Levels = 3;                   // stop once this many levels have ended
    std::string AssetsFolder;
    // Game time between a panel opening and its button press; none leaves the panels to the player.
    std::optional<float> PressAfterSeconds = 1.0f;
    bool Realtime = false;            // pace the frames to the clock
    bool Quiet = false;               // leave out the game's information lines
    std::optional<std::uint32_t> Seed;
};

// What a run shows besides its printed lines, as a window draws each frame.
class RunView {
public:
    virtual ~RunView() = default;
    // After each frame's last step, with the frame's number from 1; false ends the run as a
    // stop does. It may take its time: the clock's pacing starts again after it.
    virtual bool Show(engine::Engine& engine, std::int64_t frame) = 0;
    // The game cannot go on, for that reason; shown before the run ends unless it was stopped.
    virtual void ShowFailure(const std::string& /*reason*/) {}
};

// Plays the arena frame by frame at 1/60 s, headless or for a view (the window), pressing each
// panel's action button a moment after it opens, and prints what a player would see.
class GameRun {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

    GameRun(RunOptions options, std::ostream& out, std::ostream& err);

    // Returns the process exit code. `stop` set (by a signal) ends the run as a quit does. A
    // game that cannot go on (Engine::Failure) ends it too, with the reason as its last line
    // and exit code 1. A view, when given, shows every frame.
    int Run(const volatile std::sig_atomic_t& stop, RunView* view = nullptr);

    // What the run hears of the game.
    void OnLevelStarted();
    void OnLevelEnd(bool won);
    void OnCountdownTick(int seconds);
    void OnCountdownEnd(engine::Scene& scene);

private:
    void Observe(engine::Scene& scene, double now);
    void PrintPanel(const UIPanel& panel);
    void PrintHud(engine::Scene& scene);
    bool Finished(double now) const;
    int Fail(const std::string& reason, RunView* view, bool stopped);

    RunOptions _options;
    std::ostream& _out;
    std::ostream& _err;
    int _levelsEnded = 0;
    double _lastEndTime = 0.0;
    bool _resultShown = false;
    std::vector<const UIPanel*> _panels;
    const UIPanel* _openPanel = nullptr;
    double _pressAt = 0.0;
    std::optional<int> _pendingTick;
    std::optional<int> _printedTick;
    std::optional<int> _firstTick;
};
