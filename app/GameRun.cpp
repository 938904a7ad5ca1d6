/*
 * Drives the engine one fixed step at a time and reports the play as text lines. Game events reach
 * the run through free functions that forward to `current`; some handlers print at once, while
 * countdown ticks are only noted. After each step Observe reads the scene, prints what changed and
 * presses the open panel's button when due. The loop ends on an engine failure, a stop, a view
 * that returns false or enough ended levels, and then goes through one shared quit and
 * unsubscribe.
 */
#include "GameRun.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "GameElements/UI/GameHud.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "RunLog.h"
#include "Services/SaveSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/resources/AssetError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// The handlers below use this without a null check, so it is set before Subscribe and cleared only
// after Unsubscribe. It holds one run at a time.
GameRun* current = nullptr;

void LevelStarted() { current->OnLevelStarted(); }
void LevelEnded(bool won) { current->OnLevelEnd(won); }
void CountdownTick(int seconds) { current->OnCountdownTick(seconds); }
void CountdownEnded() { current->OnCountdownEnd(engine::Engine::Current().GetScene()); }

// Subscribed before the scene loads, so these run before the game's own handlers.
void Subscribe() {
    Events::GameStates::OnLevelStarted.Subscribe<&LevelStarted>();
    Events::GameStates::OnLevelEnd.Subscribe<&LevelEnded>();
    Events::Level::OnLevelCountdownTick.Subscribe<&CountdownTick>();
    Events::Level::OnLevelCountdownEnd.Subscribe<&CountdownEnded>();
}

void Unsubscribe() {
    Events::GameStates::OnLevelStarted.Unsubscribe<&LevelStarted>();
    Events::GameStates::OnLevelEnd.Unsubscribe<&LevelEnded>();
    Events::Level::OnLevelCountdownTick.Unsubscribe<&CountdownTick>();
    Events::Level::OnLevelCountdownEnd.Unsubscribe<&CountdownEnded>();
}

int CurrentLevelNumber() { return ServiceLocator::Resolve<SaveSystem>()->Data()->CurrentLevelProgress.LevelNumber; }

const char* TextOf(const engine::Text* text) { return text ? text->GetText().c_str() : ""; }

}  // namespace

GameRun::GameRun(RunOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options)), _out(out), _err(err) {}

int GameRun::Run(const volatile std::sig_atomic_t& stop, RunView* view) {
    using Clock = std::chrono::steady_clock;
    // A frame later than this is not caught up with: the clock starts again from it.
    constexpr std::chrono::milliseconds MAX_LAG{250};

    // Built before the engine, so it is destroyed after it and still takes what the engine logs on
    // its way down.
    RunLog log{_out, _err, _options.Quiet};
    // Seeded before the scene is assembled, so random numbers drawn there repeat too.
    if (_options.Seed) engine::Random::SetSeed(*_options.Seed);
    engine::Engine engine;
    // Played faster than the clock, a run stays repeatable only if builds land on a fixed frame.
    engine.System<engine::NavigationSystem>().SetWaitForBuilds(!_options.Realtime);
    try {
        ArenaScene::Assemble(engine.GetScene(), _options.AssetsFolder);
    } catch (const std::exception& e) {
        log.PrintRepeats();
        return Fail(std::string{"cannot assemble the arena: "} + e.what(), view, stop);
    }
    current = this;
    Subscribe();

    // The panels live as long as the scene; found once, so watching them costs no allocation.
    for (engine::GameObject* root : engine.GetScene().RootObjects())
        for (const UIPanel* panel : root->GetComponentsInChildren<UIPanel>(true)) _panels.push_back(panel);
    // Loaded only after subscribing, so events raised while loading are heard.
    engine.GetScene().Load();
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FRAME_SECONDS));
    auto due = Clock::now();
    for (std::int64_t frame = 1; !engine.Failure(); ++frame) {
        engine.Tick(FRAME_SECONDS);
        Observe(engine.GetScene(), engine.GetClock().GameTime());
        if (view && !view->Show(engine, frame)) break;
        if (stop || Finished(engine.GetClock().GameTime())) break;
        if (!_options.Realtime) continue;
        // Counted from the last due time, not from now, so a frame that ends 5 ms late shortens
        // the next wait by 5 ms instead of shifting the pace.
        due += frameTime;
        if (Clock::now() > due + MAX_LAG) due = Clock::now();
        std::this_thread::sleep_until(due);
    }
    // Quitting saves the progress, whether the run ended, was stopped or cannot go on.
    engine.Quit();
    // After the quit, so warnings from its save are counted, and before Fail, whose reason must be
    // the last line.
    log.PrintRepeats();
    Unsubscribe();
    current = nullptr;
    if (const auto& failure = engine.Failure()) return Fail(*failure, view, stop);
    return 0;
}

int GameRun::Fail(const std::string& reason, RunView* view, bool stopped) {
    if (view && !stopped) view->ShowFailure(reason);
    _err << "arena: " << reason << '\n';
    return 1;
}

// The last level's end is not enough: a panel must also have opened since, or more than ten
// seconds of game time must have passed. With the last end at 100.0 and no panel, the run is
// finished once the time is past 110.0.
bool GameRun::Finished(double now) const {
    constexpr double RESULT_WAIT_SECONDS = 10.0;
    return _levelsEnded >= _options.Levels && (_resultShown || now - _lastEndTime > RESULT_WAIT_SECONDS);
}

void GameRun::OnLevelStarted() {
    _printedTick.reset();
    _firstTick.reset();
    _out << "Level " << CurrentLevelNumber() << " starts\n";
}

void GameRun::OnLevelEnd(bool won) {
    // The save system's handler comes after this one: the number is still the level played.
    _out << "Level " << CurrentLevelNumber() << (won ? " won" : " lost") << '\n';
    ++_levelsEnded;
    _lastEndTime = engine::Engine::Current().GetClock().GameTime();
    // A panel that opens from here on counts as this level's result.
    _resultShown = false;
}

// Kept for Observe: this handler runs before the game's own, so the HUD may still show the
// previous number.
void GameRun::OnCountdownTick(int seconds) { _pendingTick = seconds; }

// The last tick came just before, so the HUD already shows it.
void GameRun::OnCountdownEnd(engine::Scene& scene) {
    _out << "Countdown over\n";
    PrintHud(scene);
}

void GameRun::Observe(engine::Scene& scene, double now) {
    // The first tick of a level, then every ten seconds.
    if (_pendingTick) {
        if (!_firstTick) _firstTick = _pendingTick;
        // With a first tick of 45 this prints at 45, 35, 25, 15 and 5; a number just printed is
        // not repeated.
        if ((*_firstTick - *_pendingTick) % 10 == 0 && _printedTick != _pendingTick) {
            PrintHud(scene);
            _printedTick = _pendingTick;
        }
        _pendingTick.reset();
    }
    const UIPanel* open = nullptr;
    // With several panels active, the last one in the list counts as open.
    for (const UIPanel* panel : _panels)
        if (panel->GetGameObject().ActiveInHierarchy()) open = panel;
    if (open != _openPanel) {
        _openPanel = open;
        if (open) {
            PrintPanel(*open);
            _pressAt = now + _options.PressAfterSeconds.value_or(0.0f);
            if (_levelsEnded > 0) _resultShown = true;
        }
    }
    // The small margin lets a press due at 3.0 happen at 2.9999999, as summed frame steps may fall
    // just short. Once the run is finished the button is left alone.
    if (_openPanel && _options.PressAfterSeconds && now + 1e-6 >= _pressAt && !Finished(now)) {
        if (engine::Button* button = _openPanel->ActionButton()) button->Press();
    }
}

void GameRun::PrintPanel(const UIPanel& panel) {
    _out << "Panel " << engine::EnumToString(panel.PanelType()) << ": " << TextOf(panel.LevelText()) << " | defeated "
         << TextOf(panel.DefeatedNumberText()) << " | total " << TextOf(panel.TotalNumberText()) << " | health "
         << TextOf(panel.HealthText()) << '\n';
}

void GameRun::PrintHud(engine::Scene& scene) {
    if (const GameHud* hud = scene.FindObjectOfType<GameHud>()) _out << "HUD " << TextOf(hud->CountdownText()) << '\n';
}
