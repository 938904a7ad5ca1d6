/*
 * Builds the enemy's state machine on request and steps it from Update, which does nothing until
 * Initialize has run.
 */
#include "GameElements/Character/Enemy/EnemyStateController.h"

#include "GameElements/Character/Enemy/EnemyStartState.h"

EnemyStateController::EnemyStateController() = default;
EnemyStateController::~EnemyStateController() = default;

void EnemyStateController::Initialize() {
    InitializeStateMachine();
    _isInitialized = true;
}

void EnemyStateController::InitializeStateMachine() {
    // A second call drops the earlier machine without exiting its state.
    _stateMachine = std::make_unique<GAME::Utilities::StateMachine::StateMachine<EnemyState>>();
    // The state keeps a reference to _stateParams, so it sees later changes to them.
    _stateMachine->AddState(EnemyState::Start, std::make_unique<EnemyStartState>(_stateParams));
    _stateMachine->Init();
}

void EnemyStateController::Update() {
    if (_isInitialized && _stateMachine) _stateMachine->Update();
}
