/*
 * Raises level countdown ticks at a HUD built from editor data and reads back the text it shows.
 * The fixture assembles the HUD as the root of its own tree, loads the scene, then switches the
 * HUD on, because the object is created inactive and hears ticks only while it is on. The tests
 * raise the events themselves, so no timer or level takes part.
 */
#include "GameElements/UI/GameHud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIScene.h"

namespace {

using namespace UITest;

class GameHudTest : public ::testing::Test {
protected:
    GameHudTest() {
        RegisterComponents();
        // The empty path makes the HUD the root, so its text link is plain "Countdown" with no
        // "Hud/" before it.
        hud = engine::SceneAssembler::BuildTree(scene, HudObject(""), "Hud.json", nullptr).GetComponent<GameHud>();
        scene.Load();
        hud->SetActive(true);
    }

    const std::string& Shown() const { return hud->CountdownText()->GetText(); }

    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    GameHud* hud = nullptr;
};

TEST_F(GameHudTest, ShowsTheDefaultCountdownFromThreeMinutesDownToOneSecond) {
    // The level countdown's ticks: its length at once, then at each second the seconds left
    // including that one; shown[n] is the text after n seconds.
    std::vector<std::string> shown;
    Events::Level::OnLevelCountdownTick.Raise(180);
    shown.push_back(Shown());
    for (int i = 179; i >= 0; --i) {
        // For n from 1 up, shown[n] is the text for 181 - n seconds: n = 1 repeats 180, n = 121
        // gives 60 and n = 180 gives 1.
        Events::Level::OnLevelCountdownTick.Raise(i + 1);
        shown.push_back(Shown());
    }
    ASSERT_EQ(shown.size(), 181u);
    EXPECT_EQ(shown[0], "03:00");
    EXPECT_EQ(shown[1], "03:00");
    EXPECT_EQ(shown[2], "02:59");
    EXPECT_EQ(shown[121], "01:00");
    EXPECT_EQ(shown.back(), "00:01");
}

TEST_F(GameHudTest, ShowsMinutesAndSecondsOfATick) {
    // Minutes don't roll over into hours: 6000 / 60 gives "100:00".
    const std::vector<std::pair<int, std::string>> cases = {
        {125, "02:05"}, {59, "00:59"}, {60, "01:00"}, {6000, "100:00"}, {0, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        Events::Level::OnLevelCountdownTick.Raise(seconds);
        EXPECT_EQ(Shown(), text) << seconds;
    }
}

TEST_F(GameHudTest, GetsNoTicksWhileOff) {
    Events::Level::OnLevelCountdownTick.Raise(100);
    hud->SetActive(false);
    EXPECT_FALSE(hud->GetGameObject().ActiveSelf());
    Events::Level::OnLevelCountdownTick.Raise(50);
    EXPECT_EQ(Shown(), "01:40");
    EXPECT_EQ(Events::Level::OnLevelCountdownTick.HandlerCount(), 0u);

    hud->SetActive(true);
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
    EXPECT_EQ(Shown(), "01:40");  // the last tick's value stays until the next tick
    Events::Level::OnLevelCountdownTick.Raise(50);
    EXPECT_EQ(Shown(), "00:50");
    EXPECT_EQ(Events::Level::OnLevelCountdownTick.HandlerCount(), 1u);
}

int countdownEnds = 0;
void CountCountdownEnd() { ++countdownEnds; }

TEST_F(GameHudTest, CompleteLevelCheatBtnEndsTheCountdown) {
    // The counter lives outside the fixture, so it keeps its value between tests in one process
    // and has to be reset here.
    countdownEnds = 0;
    Events::Level::OnLevelCountdownEnd.Subscribe<&CountCountdownEnd>();
    hud->CompleteLevelCheatBtn();
    EXPECT_EQ(countdownEnds, 1);
    Events::Level::OnLevelCountdownEnd.Unsubscribe<&CountCountdownEnd>();
}

}  // namespace
