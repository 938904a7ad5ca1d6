#include "GameElements/Level/LevelSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Utilities/Events.h"
#include "support/TestWorld.h"

namespace {

constexpr float COUNTDOWN = 5.0f;  // the world's LevelCountdownDurationInSeconds

// What the level system tells the game: the countdown's ticks and the level's start and end.
class LevelEvents {
public:
    LevelEvents() {
        Events::Level::OnLevelCountdownTick.Subscribe<&LevelEvents::OnTick>(this);
        Events::Level::OnLevelCountdownEnd.Subscribe<&LevelEvents::OnCountdownEnd>(this);
        Events::GameStates::OnLevelStarted.Subscribe<&LevelEvents::OnLevelStarted>(this);
    }
    ~LevelEvents() {
        Events::Level::OnLevelCountdownTick.Unsubscribe<&LevelEvents::OnTick>(this);
        Events::Level::OnLevelCountdownEnd.Unsubscribe<&LevelEvents::OnCountdownEnd>(this);
        Events::GameStates::OnLevelStarted.Unsubscribe<&LevelEvents::OnLevelStarted>(this);
    }
    LevelEvents(const LevelEvents&) = delete;
    LevelEvents& operator=(const LevelEvents&) = delete;

    std::vector<int> Ticks;
    int CountdownEnds = 0;
    int LevelStarts = 0;

private:
    void OnTick(int seconds) { Ticks.push_back(seconds); }
    void OnCountdownEnd() { ++CountdownEnds; }
    void OnLevelStarted() { ++LevelStarts; }
};

struct SwitchOffCase {
    const char* Name;
    void (*SwitchOff)(LevelSystem&);
    float After;  // seconds after the panel's press
    std::vector<int> Ticks;
    int LevelStarts;
};

void PrintTo(const SwitchOffCase& c, std::ostream* out) { *out << c.Name; }

class LevelSystemSwitchedOff : public ::testing::TestWithParam<SwitchOffCase> {};

void Disable(LevelSystem& system) { system.SetEnabled(false); }
void Deactivate(LevelSystem& system) { system.GetGameObject().SetActive(false); }

}  // namespace

// Switched off while its level loads, the system sets up no level; switched off during the
// countdown, it sends no tick more and never ends the countdown.
TEST_P(LevelSystemSwitchedOff, SetsUpNothingAndCountsNoMoreAfterItsWait) {
    const SwitchOffCase& c = GetParam();
    TestWorld world;
    LevelEvents events;
    world.Load();
    world.Tick();
    world.PressPanel();  // the level asset loads on a later frame
    if (c.After > 0.0f) world.RunFor(c.After);
    c.SwitchOff(*world.Scene().FindObjectOfType<LevelSystem>());
    world.RunFor(COUNTDOWN + 1.0f);

    EXPECT_EQ(events.Ticks, c.Ticks);
    EXPECT_EQ(events.CountdownEnds, 0);
    EXPECT_EQ(events.LevelStarts, c.LevelStarts);
    EXPECT_TRUE(world.Log().Lines(engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSystemSwitchedOff,
    ::testing::Values(SwitchOffCase{"DisabledWhileTheLevelLoads", Disable, 0.0f, {}, 0},
                      SwitchOffCase{"DeactivatedWhileTheLevelLoads", Deactivate, 0.0f, {}, 0},
                      SwitchOffCase{"DisabledDuringTheCountdown", Disable, 1.5f, {5, 5}, 1},
                      SwitchOffCase{"DeactivatedDuringTheCountdown", Deactivate, 1.5f, {5, 5}, 1}),
    [](const ::testing::TestParamInfo<SwitchOffCase>& info) { return std::string{info.param.Name}; });
