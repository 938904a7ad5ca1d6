#pragma once

#include "GameElements/Character/Enemy/EnemyStateBase.h"

// The enemy's start state; it does nothing.
class EnemyStartState final : public EnemyStateBase {
public:
    explicit EnemyStartState(const EnemyStateController::StateParams& stateParams) : EnemyStateBase(stateParams) {}
};
