#pragma once

#include <memory>

#include "GameElements/Character/Enemy/EnemyState.h"
#include "Utilities/StateMachine/StateMachine.h"
#include "engine/core/Component.h"

class Weapon;

// Holds a state machine of enemy states that only acts once Initialize has been called;
// nothing in the game calls it, the behaviour tree drives the enemies.
class EnemyStateController final : public engine::Component {
public:
    // What the states are given.
    class StateParams {
    public:
        ::Weapon* Weapon = nullptr;
    };

    EnemyStateController();
    ~EnemyStateController() override;

    void Initialize();

    bool IsInitialized() const { return _isInitialized; }
    // The machine; none before Initialize.
    GAME::Utilities::StateMachine::StateMachine<EnemyState>* GetStateMachine() const { return _stateMachine.get(); }

protected:
    void Update() override;

private:
    void InitializeStateMachine();

    StateParams _stateParams;
    std::unique_ptr<GAME::Utilities::StateMachine::StateMachine<EnemyState>> _stateMachine;
    bool _isInitialized = false;
};
