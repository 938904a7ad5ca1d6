/*
 * Clears the hub one event at a time, so an event newly added to Events keeps its subscriptions
 * across scenes unless it gets a line here.
 */
#include "Utilities/Events.h"

void Events::Reset() {
    OnApplicationPause.Clear();
    OnApplicationQuit.Clear();
    GameStates::OnGameStarted.Clear();
    GameStates::OnLevelStarted.Clear();
    GameStates::OnLevelEnd.Clear();
    Player::OnDamageTake.Clear();
    Player::OnPlayerDead.Clear();
    Player::OnLockedTarget.Clear();
    Enemies::OnEnemyDead.Clear();
    Enemies::OnWaveSpawned.Clear();
    Level::OnLevelCountdownTick.Clear();
    Level::OnLevelCountdownEnd.Clear();
    UI::OnPanelActionButtonClick.Clear();
}
