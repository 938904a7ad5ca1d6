#pragma once

#include "GameStateManagement/States/GameStateBase.h"
#include "engine/async/Task.h"

// The level runs until the countdown ends (won) or the player dies (lost).
class LevelPlayingState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override;

private:
    void OnCountdownEnd();
    void OnPlayerDead();
    void OnEnemyDead(Enemy* enemy);
    void LevelEnd(bool s);
    engine::FireAndForget DespawnAfterDelay(Enemy* enemy);
};
