/*
 * Checks the game's shared set of events: raising without subscribers, separate slots for events
 * of equal signature, and clearing by Reset. The events are reached by name and not through an
 * object, so a subscription outlives the test that made it unless it is taken back. That is why
 * the tests either unsubscribe or end with a reset.
 */
#include "Utilities/Events.h"

#include <gtest/gtest.h>

// The arguments are only placeholders of the right types. No handler of a test is attached, so the
// null passed to OnEnemyDead is not read by one.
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

// Two counters, so that a call landing in the wrong slot shows up in the other one.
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

    // The events hold a pointer to the local `flow`, so both subscriptions must go before it is
    // destroyed; a later raise would otherwise call into a dead object.
    Events::OnApplicationPause.Unsubscribe<&Flow::OnPause>(&flow);
    Events::OnApplicationQuit.Unsubscribe<&Flow::OnQuit>(&flow);
}

namespace {
void Ignore() {}
void IgnoreBool(bool) {}
}  // namespace

// Between two scenes in one process nothing of the first may still be called.
TEST(Events, ResetLeavesEveryEventWithoutSubscriptions) {
    Flow flow;
    Events::OnApplicationPause.Subscribe<&Flow::OnPause>(&flow);
    Events::OnApplicationQuit.Subscribe<&Flow::OnQuit>(&flow);
    Events::GameStates::OnGameStarted.Subscribe<&Ignore>();
    Events::GameStates::OnLevelStarted.Subscribe<&Ignore>();
    Events::GameStates::OnLevelEnd.Subscribe<&IgnoreBool>();
    // A lambda written in place has a type of its own and cannot be named again to unsubscribe it,
    // so here Reset is what removes it.
    Events::Player::OnDamageTake.Subscribe<[](int, int) {}>();
    Events::Player::OnPlayerDead.Subscribe<&Ignore>();
    Events::Player::OnLockedTarget.Subscribe<&IgnoreBool>();
    Events::Enemies::OnEnemyDead.Subscribe<[](Enemy*) {}>();
    Events::Enemies::OnWaveSpawned.Subscribe<&Ignore>();
    Events::Level::OnLevelCountdownTick.Subscribe<[](int) {}>();
    Events::Level::OnLevelCountdownEnd.Subscribe<&Ignore>();
    Events::UI::OnPanelActionButtonClick.Subscribe<[](UIPanelType) {}>();

    Events::Reset();
    // This list is kept by hand: an event added to the set needs a subscription above and a count
    // here, or its reset goes unchecked.
    const std::size_t counts[] = {
        Events::OnApplicationPause.HandlerCount(),           Events::OnApplicationQuit.HandlerCount(),
        Events::GameStates::OnGameStarted.HandlerCount(),    Events::GameStates::OnLevelStarted.HandlerCount(),
        Events::GameStates::OnLevelEnd.HandlerCount(),       Events::Player::OnDamageTake.HandlerCount(),
        Events::Player::OnPlayerDead.HandlerCount(),         Events::Player::OnLockedTarget.HandlerCount(),
        Events::Enemies::OnEnemyDead.HandlerCount(),         Events::Enemies::OnWaveSpawned.HandlerCount(),
        Events::Level::OnLevelCountdownTick.HandlerCount(),  Events::Level::OnLevelCountdownEnd.HandlerCount(),
        Events::UI::OnPanelActionButtonClick.HandlerCount()};
    for (const std::size_t count : counts) EXPECT_EQ(count, 0u);
    // Confirms by a real call what the count says: the handler subscribed before the reset is no
    // longer reached.
    Events::OnApplicationPause.Raise();
    EXPECT_EQ(flow.Paused, 0);
}
