#pragma once

#include <exception>
#include <memory>

#include "Data/GameState.h"
#include "Utilities/StateMachine/StateMachine.h"
#include "engine/core/Component.h"

// Owns the game flow's state machine: game start, level loading, level playing, level end.
class GameStateManager : public engine::Component {
public:
    using StateParameters = GAME::Utilities::StateMachine::StateParameters;

    // Builds the machine and enters the game-start state, which raises OnGameStarted.
    void Initialize();
    void ChangeState(GameState state, const StateParameters& parameters = {});

    // An error of a state, or of a handler of an event a state raises, leaves the flow with no
    // way on: it stops there and the engine is told (Engine::Fail), so that whatever runs the
    // frames ends the run with the reason. Initialize and ChangeState do this themselves.
    void Halt(const std::exception& error);

    // Deletes the app's persistent data folder; a debug hook. The folder must hold nothing but
    // the game's own files: anything else is an error naming it, and then nothing is deleted.
    void ClearPersistentData();

private:
    void InitializeStateMachine();

    std::unique_ptr<GAME::Utilities::StateMachine::StateMachine<GameState>> _stateMachine;
};
