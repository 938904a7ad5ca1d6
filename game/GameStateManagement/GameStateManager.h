#pragma once

#include <memory>

#include "GameStateManagement/GameState.h"
#include "Utilities/StateMachine/StateMachine.h"
#include "engine/core/Component.h"

// Owns the game flow's state machine: game start, level loading, level playing, level end.
class GameStateManager : public engine::Component {
public:
    using StateParameters = GAME::Utilities::StateMachine::StateParameters;

    // Builds the machine and enters the game-start state, which raises OnGameStarted.
    void Initialize();
    void ChangeState(GameState state, const StateParameters& parameters = {});

    // Deletes the app's persistent data folder; a debug hook.
    void ClearPersistentData();

private:
    void InitializeStateMachine();

    std::unique_ptr<GAME::Utilities::StateMachine::StateMachine<GameState>> _stateMachine;
};
