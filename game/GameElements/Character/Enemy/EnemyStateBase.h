#pragma once

#include "Data/GameState.h"
#include "GameElements/Character/Enemy/EnemyStateController.h"
#include "Utilities/StateMachine/StateBase.h"

// The base of the enemy's states; they do nothing unless a state overrides it.
class EnemyStateBase : public GAME::Utilities::StateMachine::StateBase<GameState> {
protected:
    explicit EnemyStateBase(const EnemyStateController::StateParams& stateParams) : StateParams(stateParams) {}

    // The controller's own parameters; the controller outlives its machine.
    const EnemyStateController::StateParams& StateParams;
};
