/*
 * Drives the UI manager with raised game events in a complete UI scene and checks which panel
 * opens, what it shows, when the HUD is on, what is logged and when an interstitial is requested.
 * The tests build a UIScene, call Load to register the services and enable the objects, and only
 * then StartGame, which writes an optional save before it raises the start event. PressOpenPanel
 * and the level events carry the flow on from there, while RunFor and RunFrames let delays run
 * out. Settings that a test needs from the outset are changed before Load.
 */
#include "GameElements/UI/UIManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UIScene.h"

namespace {

using namespace UITest;
using Panels = std::vector<UIPanelType>;

// One level played from the open start panel.
struct LevelPlay {
    bool Won = true;
    int Kills = 0;
    // These are the health values left after each hit, not the damage. From a full 150, {120, 70}
    // stands for hits of 30 and then 50.
    std::vector<int> HealthAfterHits;  // hits reported during the level
    bool FatalHit = false;             // a last hit whose report comes after the level end it causes
};

// Without Saved no save is written, and without Play the case ends at the start panel.
// UIManagerAdsAtStart uses the type too, but reads only Saved and Expected.
struct PanelCase {
    std::string Name;
    std::optional<SaveData> Saved;
    std::optional<LevelPlay> Play;
    UIPanelType Expected;
    PanelTexts Texts;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.Name; }

// The level flow as the game states and the level system drive it, from the open start panel.
void Play(UIScene& s, const LevelPlay& play) {
    // A failed ASSERT returns from Play only, so the calling test still goes on to its own checks.
    ASSERT_TRUE(s.PressOpenPanel());
    s.player->Properties = &s.levelProperties;  // the level loading hands the level's to the player
    Events::GameStates::OnLevelStarted.Raise();
    for (int i = 0; i < play.Kills; ++i) Events::Enemies::OnEnemyDead.Raise(nullptr);
    int health = LEVEL_MAX_HEALTH;
    for (int after : play.HealthAfterHits) {
        // The event takes the damage first and the remaining health second, so the previous health
        // has to be carried along to get the difference.
        Events::Player::OnDamageTake.Raise(health - after, after);
        health = after;
    }
    Events::GameStates::OnLevelEnd.Raise(play.Won);
    // In the "Lost" case the hit to 30 is followed by the level end and then by a hit of 30 that
    // leaves 0. The panel must show "0 / 150", so a report arriving after the level end still has
    // to reach the record it displays.
    if (play.FatalHit) Events::Player::OnDamageTake.Raise(health, 0);
    // A loss opens its panel only after the popup delay; the extra half second takes the run
    // safely past that moment.
    s.RunFor(static_cast<float>(s.levelSettings.PopupDelayAfterDie) + 0.5f);
}

class UIManagerPanelChoice : public ::testing::TestWithParam<PanelCase> {};

TEST_P(UIManagerPanelChoice, OpensOnePanelWithTheProgressItReports) {
    const PanelCase& c = GetParam();
    UIScene s;
    s.Load();
    s.StartGame(c.Saved);
    if (c.Play) Play(s, *c.Play);

    // Comparing the whole list also catches a second panel left open beside the expected one.
    EXPECT_EQ(s.OpenPanels(), Panels{c.Expected});
    EXPECT_EQ(TextsOf(*s.Panel(c.Expected)), c.Texts);
    // The HUD comes on with the first closed panel and stays on beneath the result panels.
    EXPECT_EQ(s.hud->GetGameObject().ActiveSelf(), c.Play.has_value());
}

// The saved level and its under-way flag decide the start panel: level 1 gives FirstStart, level 2
// gives StartWithNextLevel, and level 2 under way gives Continue. A win moves the level on, so
// winning level 1 shows "Level 2" beside the kills just made, and winning level 3, the last, shows
// "Level 1" on RestartGame. A loss keeps the level. Kills add to the saved total in both outcomes:
// 10 + 2 = 12 for "WonLastLevel" and 5 + 1 = 6 for "Lost".
INSTANTIATE_TEST_SUITE_P(
    Cases, UIManagerPanelChoice,
    ::testing::Values(
        PanelCase{"FirstStartWithoutSave", std::nullopt, std::nullopt, UIPanelType::FirstStart,
                  {"Level 1", "0", "0", "100 / 100"}},
        PanelCase{"NextLevel", Record(Progress(2, false, 0, 100), Progress(1, false, 5, 80), 5), std::nullopt,
                  UIPanelType::StartWithNextLevel, {"Level 2", "0", "5", "100 / 100"}},
        PanelCase{"LevelUnderWay", Record(Progress(2, true, 4, 60), Progress(1, false, 5, 80), 9), std::nullopt,
                  UIPanelType::Continue, {"Level 2", "4", "9", "60 / 100"}},
        // A saved health of 0 is shown as saved.
        PanelCase{"StartWithNoHealthSaved", Record(Progress(1, false, 0, 0), Progress(1, false, 3, 20), 3),
                  std::nullopt, UIPanelType::FirstStart, {"Level 1", "0", "3", "0 / 100"}},
        PanelCase{"WonFirstOfThree", std::nullopt, LevelPlay{true, 3, {120, 70}, false}, UIPanelType::Won,
                  {"Level 2", "3", "3", "70 / 150"}},
        // Without a hit the record keeps the full health the level started with.
        PanelCase{"WonWithoutHit", std::nullopt, LevelPlay{true, 1, {}, false}, UIPanelType::Won,
                  {"Level 2", "1", "1", "150 / 150"}},
        PanelCase{"WonLastLevel", Record(Progress(3, false, 0, 100), Progress(2, false, 4, 90), 10),
                  LevelPlay{true, 2, {40}, false}, UIPanelType::RestartGame, {"Level 1", "2", "12", "40 / 150"}},
        PanelCase{"Lost", Record(Progress(2, false, 0, 100), Progress(1, false, 5, 80), 5),
                  LevelPlay{false, 1, {30}, true}, UIPanelType::Dead, {"Level 2", "1", "6", "0 / 150"}}),
    [](const auto& info) { return info.param.Name; });

// Notes what a handler subscribed after the UI manager finds when the panel button is pressed.
struct LaterClickHandler {
    explicit LaterClickHandler(UIScene* scene) : Scene(scene) {}
    void OnClick(UIPanelType type) {
        Type = type;
        PanelWasOn = Scene->Panel(UIPanelType::FirstStart)->GetGameObject().ActiveSelf();
        HudWasOn = Scene->hud->GetGameObject().ActiveSelf();
    }
    UIScene* Scene;
    std::optional<UIPanelType> Type;
    // Both flags start as the opposite of what the test expects, so a handler that never runs
    // cannot pass.
    bool PanelWasOn = true;
    bool HudWasOn = false;
};

TEST(UIManagerPanelButton, HidesThePanelAndShowsTheHudBeforeLaterHandlers) {
    UIScene s;
    s.Load();
    LaterClickHandler later{&s};
    // Load has already enabled the manager and with it the manager's own subscription, so this
    // handler comes after it. Subscribing before Load would turn that order round.
    Events::UI::OnPanelActionButtonClick.Subscribe<&LaterClickHandler::OnClick>(&later);
    s.StartGame();
    ASSERT_EQ(s.OpenPanels(), Panels{UIPanelType::FirstStart});
    ASSERT_FALSE(s.hud->GetGameObject().ActiveSelf());

    ASSERT_TRUE(s.PressOpenPanel());

    EXPECT_EQ(later.Type, UIPanelType::FirstStart);
    EXPECT_FALSE(later.PanelWasOn);
    EXPECT_TRUE(later.HudWasOn);
    EXPECT_TRUE(s.OpenPanels().empty());
    // The event outlives this test's local handler, so the pointer to it must be taken out before
    // the handler goes out of scope.
    Events::UI::OnPanelActionButtonClick.Unsubscribe<&LaterClickHandler::OnClick>(&later);
}

TEST(UIManagerEnabling, HandlesNothingWhileDisabled) {
    UIScene s;
    s.Load();
    // The counts are taken as a baseline because other objects may listen to the same events; only
    // the drop by one belongs to the manager.
    const auto started = Events::GameStates::OnGameStarted.HandlerCount();
    const auto ended = Events::GameStates::OnLevelEnd.HandlerCount();
    const auto clicked = Events::UI::OnPanelActionButtonClick.HandlerCount();

    s.manager->SetEnabled(false);
    EXPECT_EQ(Events::GameStates::OnGameStarted.HandlerCount(), started - 1);
    EXPECT_EQ(Events::GameStates::OnLevelEnd.HandlerCount(), ended - 1);
    EXPECT_EQ(Events::UI::OnPanelActionButtonClick.HandlerCount(), clicked - 1);
    s.StartGame();
    Events::GameStates::OnLevelEnd.Raise(false);  // a loss keeps the saved level at 1
    Events::UI::OnPanelActionButtonClick.Raise(UIPanelType::FirstStart);
    s.RunFor(2.0f);
    EXPECT_TRUE(s.OpenPanels().empty());
    EXPECT_FALSE(s.hud->GetGameObject().ActiveSelf());
    EXPECT_TRUE(s.log.Lines().empty());

    // The same start event works again once the manager is enabled. It opens FirstStart only
    // because the saved level is still 1.
    s.manager->SetEnabled(true);
    s.StartGame();
    EXPECT_EQ(s.OpenPanels(), Panels{UIPanelType::FirstStart});
}

// Each test starts one second into a running level, with the start panel closed, a popup delay of
// 2 seconds and an empty log.
class UIManagerLevelEnd : public ::testing::Test {
protected:
    void SetUp() override {
        s.levelSettings.PopupDelayAfterDie = 2;
        s.Load();
        s.StartGame();
        ASSERT_TRUE(s.PressOpenPanel());
        Events::GameStates::OnLevelStarted.Raise();
        s.RunFor(1.0f);
        // The tests compare the complete list of info lines, so whatever the start of the game
        // logged has to go first.
        s.log.Clear();
    }
    std::vector<std::string> InfoLines() const { return s.log.Lines(engine::LogLevel::Info); }

    UIScene s;
};

TEST_F(UIManagerLevelEnd, LossShowsTheResultAfterThePopupDelay) {
    Events::GameStates::OnLevelEnd.Raise(false);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END"}));

    // Stops one frame short of the 2 second delay; the single frame run below then reaches it.
    // Together they pin the panel to that exact frame.
    s.RunFor(2.0f - DT);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END"}));
    EXPECT_TRUE(s.OpenPanels().empty());

    s.RunFrames(1);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END", "False"}));
    EXPECT_EQ(s.OpenPanels(), Panels{UIPanelType::Dead});
}

// No frame runs between the event and the checks, so the popup delay must not apply to a win.
TEST_F(UIManagerLevelEnd, WinShowsTheResultAtOnce) {
    Events::GameStates::OnLevelEnd.Raise(true);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END", "True"}));
    EXPECT_EQ(s.OpenPanels(), Panels{UIPanelType::Won});
}

TEST_F(UIManagerLevelEnd, FailureEndsTheTaskInTheLogAndOpensNoPanel) {
    // A negative delay makes the wait fail. It is set after Load, so the test also relies on the
    // manager reading the setting when the level ends.
    s.levelSettings.PopupDelayAfterDie = -1;
    Events::GameStates::OnLevelEnd.Raise(false);
    s.RunFor(2.0f);

    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END"}));
    EXPECT_EQ(s.log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(s.OpenPanels().empty());
}

// Leave is a plain function pointer, so the lambdas in the table must not capture anything.
struct LeaveCase {
    const char* Name;
    void (*Leave)(UIScene&);
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.Name; }

// The parameter comes through WithParamInterface because UIManagerLevelEnd already derives from
// Test; TestWithParam would bring in a second Test base.
class UIManagerLeftDuringThePopupDelay : public UIManagerLevelEnd, public ::testing::WithParamInterface<LeaveCase> {};

// A manager switched off or gone while it waits after a loss touches nothing when the wait ends:
// no result line, no panel, no ad.
TEST_P(UIManagerLeftDuringThePopupDelay, DoesNothingWhenTheDelayEnds) {
    Events::GameStates::OnLevelEnd.Raise(false);
    // Leaves halfway through the 2 second delay. The 3 seconds run afterwards reach second 4, past
    // the end of the wait at 2 and the ad request that would follow at 3.
    s.RunFor(1.0f);
    GetParam().Leave(s);
    s.RunFor(3.0f);

    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LEVEL END"}));
    EXPECT_EQ(s.AdRequests(), 0);
    EXPECT_TRUE(s.log.Lines(engine::LogLevel::Error).empty());
}

// After "Destroyed" the scene's manager pointer must not be used. OpenPanels goes through it, so
// the shared test body looks only at the log and the ad manager.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIManagerLeftDuringThePopupDelay,
    ::testing::Values(LeaveCase{"Disabled", [](UIScene& s) { s.manager->SetEnabled(false); }},
                      LeaveCase{"Deactivated", [](UIScene& s) { s.manager->GetGameObject().SetActive(false); }},
                      LeaveCase{"Destroyed", [](UIScene& s) { s.scene.Destroy(s.manager->GetGameObject()); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string{info.param.Name}; });

struct AdCase {
    std::string Name;
    std::optional<SaveData> Saved;
    bool Won;
    UIPanelType Expected;
};

void PrintTo(const AdCase& c, std::ostream* out) { *out << c.Name; }

class UIManagerAds : public ::testing::TestWithParam<AdCase> {};

TEST_P(UIManagerAds, AsksForTheInterstitialOneSecondAfterTheResultPanelOpens) {
    const AdCase& c = GetParam();
    UIScene s;
    s.levelSettings.PopupDelayAfterDie = 2;
    s.Load();
    s.StartGame(c.Saved);
    ASSERT_TRUE(s.PressOpenPanel());
    Events::GameStates::OnLevelEnd.Raise(c.Won);
    // Steps frame by frame to stop in the very frame the panel opens, from which the second is
    // counted. A win needs no step, a loss needs the 2 second delay, and the limit of 1000 ends
    // the loop if no panel ever opens.
    for (int frame = 0; s.OpenPanels().empty() && frame < 1000; ++frame) s.RunFrames(1);
    ASSERT_EQ(s.OpenPanels(), Panels{c.Expected});

    // The button pressed within that second changes nothing about the request.
    s.RunFor(0.5f);
    ASSERT_TRUE(s.PressOpenPanel());
    // With the half second above, this comes to one second less one frame: no request yet. The
    // next frame brings it, and 3 further seconds show that it is not repeated.
    s.RunFor(0.5f - DT);
    EXPECT_EQ(s.AdRequests(), 0);
    s.RunFrames(1);
    EXPECT_EQ(s.AdRequests(), 1);
    s.RunFor(3.0f);
    EXPECT_EQ(s.AdRequests(), 1);
    EXPECT_TRUE(s.log.Lines(engine::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIManagerAds,
    ::testing::Values(AdCase{"Won", std::nullopt, true, UIPanelType::Won},
                      AdCase{"Dead", std::nullopt, false, UIPanelType::Dead},
                      AdCase{"RestartGame", Record(Progress(3, false, 0, 100), Progress(2, false, 0, 100), 0), true,
                             UIPanelType::RestartGame}),
    [](const auto& info) { return info.param.Name; });

// The cases leave Texts empty because only the open panel and the ad requests are checked here.
class UIManagerAdsAtStart : public ::testing::TestWithParam<PanelCase> {};

TEST_P(UIManagerAdsAtStart, StartPanelsAskForNoAd) {
    UIScene s;
    s.Load();
    s.StartGame(GetParam().Saved);
    ASSERT_EQ(s.OpenPanels(), Panels{GetParam().Expected});
    // Three times the second after which a result panel asks for its ad.
    s.RunFor(3.0f);
    EXPECT_EQ(s.AdRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIManagerAdsAtStart,
    ::testing::Values(PanelCase{"FirstStart", std::nullopt, std::nullopt, UIPanelType::FirstStart, {}},
                      PanelCase{"StartWithNextLevel", Record(Progress(2, false, 0, 100), Progress(1, false, 0, 100), 0),
                                std::nullopt, UIPanelType::StartWithNextLevel, {}},
                      PanelCase{"Continue", Record(Progress(2, true, 0, 100), Progress(1, false, 0, 100), 0),
                                std::nullopt, UIPanelType::Continue, {}}),
    [](const auto& info) { return info.param.Name; });

TEST(UIManagerAdsWithoutAdManager, TheRequestDoesNothing) {
    // With false the scene has no AdManager, and AdRequests would return 0 whatever happened. The
    // test therefore looks for warnings and errors in the log, after running past the second at
    // which the request falls due.
    UIScene s{false};
    s.Load();
    s.StartGame();
    ASSERT_TRUE(s.PressOpenPanel());
    Events::GameStates::OnLevelEnd.Raise(true);
    s.RunFor(2.0f);

    EXPECT_EQ(s.OpenPanels(), Panels{UIPanelType::Won});
    EXPECT_TRUE(s.log.Lines(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(s.log.Lines(engine::LogLevel::Error).empty());
}

}  // namespace
