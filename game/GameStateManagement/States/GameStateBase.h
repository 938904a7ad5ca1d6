/*
 * Gives the derived states ready pointers to the services they act on and to the manager that
 * switches states.
 */
#pragma once

#include "Data/GameState.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "Utilities/StateMachine/StateBase.h"

class GameStateManager;
class LevelSystem;
class SaveSystem;
class EnemySettings;

// What every game state reaches: resolved once, when the state is built.
class GameStateBase : public GAME::Utilities::StateMachine::StateBase<GameState> {
public:
    using StateParameters = GAME::Utilities::StateMachine::StateParameters;

protected:
    // Fills the const pointers below; they cannot be redirected, so a state keeps the services it
    // was built with.
    GameStateBase();

    GameStateManager* const _gameStateManager;
    LevelSystem* const _levelSystem;
    SaveSystem* const _saveSystem;
    Enemy::Pool* const _enemyPool;
    EnemySettings* const _enemySettings;
};
