/*
 * Ends the level when the countdown runs out or the player dies, and meanwhile returns dead
 * enemies to their pool after a delay. Leaving the state drops its subscriptions, but a despawn
 * wait already begun does not depend on them.
 */
#include "GameStateManagement/States/LevelPlayingState.h"

#include "GameStateManagement/GameStateManager.h"
#include "Settings/EnemySettings.h"
#include "Utilities/Events.h"

void LevelPlayingState::OnEnter(const StateParameters& /*parameters*/) {
    Events::Level::OnLevelCountdownEnd.Subscribe<&LevelPlayingState::OnCountdownEnd>(this);
    Events::Player::OnPlayerDead.Subscribe<&LevelPlayingState::OnPlayerDead>(this);
    Events::Enemies::OnEnemyDead.Subscribe<&LevelPlayingState::OnEnemyDead>(this);
}

void LevelPlayingState::OnExit() {
    Events::Level::OnLevelCountdownEnd.Unsubscribe<&LevelPlayingState::OnCountdownEnd>(this);
    Events::Player::OnPlayerDead.Unsubscribe<&LevelPlayingState::OnPlayerDead>(this);
    Events::Enemies::OnEnemyDead.Unsubscribe<&LevelPlayingState::OnEnemyDead>(this);
}

void LevelPlayingState::OnCountdownEnd() { LevelEnd(true); }

void LevelPlayingState::OnPlayerDead() { LevelEnd(false); }

// The end state requires a bool as its first parameter, so this one must not change type.
void LevelPlayingState::LevelEnd(bool s) { _gameStateManager->ChangeState(GameState::LevelEnd, {s}); }

void LevelPlayingState::OnEnemyDead(Enemy* enemy) { DespawnAfterDelay(enemy); }

engine::FireAndForget LevelPlayingState::DespawnAfterDelay(Enemy* enemy) {
    // The enemy may be returned at the level end and handed out again before the delay
    // is over; that new life is not this despawn's business.
    const int life = enemy->SpawnCount();
    co_await engine::Delay(_enemySettings->DespawnDelayAfterDead);
    // A count of 3 at death and 4 now means a new life, so nothing is done; 3 and 3 returns the
    // enemy.
    if (enemy->SpawnCount() == life) _enemyPool->Despawn(enemy, enemy->Data->Type);
}
