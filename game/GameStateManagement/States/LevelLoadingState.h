#pragma once

#include "GameStateManagement/States/GameStateBase.h"
#include "engine/async/Task.h"

// Loads and sets up the level, announces its start and moves on to playing it.
class LevelLoadingState final : public GameStateBase {
public:
    void OnEnter(const StateParameters& parameters) override;
    void OnExit() override {}

private:
    engine::FireAndForget LoadLevel(bool continueLevel);
};
