#include "Utilities/Events.h"

#include <gtest/gtest.h>

TEST(Events, EveryEventCanBeRaisedWithOnlyItsPresetHandler) {
    EXPECT_NO_THROW({
        Events::OnApplicationPause.Raise();
        Events::OnApplicationQuit.Raise();
        Events::GameStates::OnGameStarted.Raise();
        Events::GameStates::OnLevelStarted.Raise();
        Events::GameStates::OnLevelEnd.Raise(true);
        Events::Player::OnDamageTake.Raise(10, 90);
        Events::Player::OnPlayerDead.Raise();
        Events::Player::OnLockedTarget.Raise(false);
        Events::Enemies::OnEnemyDead.Raise(nullptr);
        Events::Enemies::OnWaveSpawned.Raise();
        Events::Level::OnLevelCountdownTick.Raise(3);
        Events::Level::OnLevelCountdownEnd.Raise();
        Events::UI::OnPanelActionButtonClick.Raise(UIPanelType::Won);
    });
}

namespace {

struct Flow {
    int Paused = 0;
    int Quit = 0;
    void OnPause() { ++Paused; }
    void OnQuit() { ++Quit; }
};

}  // namespace

// Events of the same signature are separate slots.
TEST(Events, EventsWithTheSameArgumentsAreSeparate) {
    Flow flow;
    Events::OnApplicationPause.Subscribe<&Flow::OnPause>(&flow);
    Events::OnApplicationQuit.Subscribe<&Flow::OnQuit>(&flow);

    Events::OnApplicationPause.Raise();
    EXPECT_EQ(flow.Paused, 1);
    EXPECT_EQ(flow.Quit, 0);

    Events::OnApplicationPause.Unsubscribe<&Flow::OnPause>(&flow);
    Events::OnApplicationQuit.Unsubscribe<&Flow::OnQuit>(&flow);
}
