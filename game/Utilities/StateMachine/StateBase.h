#pragma once

#include "Utilities/StateMachine/IState.h"

namespace GAME::Utilities::StateMachine {

// A state that does nothing; a concrete state overrides what it needs. TStateEnum only
// names the family of states.
template <typename TStateEnum>
class StateBase : public IState {
public:
    void OnEnter(const StateParameters& /*parameters*/) override {}
    void OnExit() override {}
    void OnUpdate() override {}

protected:
    StateBase() = default;
};

}  // namespace GAME::Utilities::StateMachine
