#pragma once

#include <any>
#include <vector>

namespace GAME::Utilities::StateMachine {

// The values handed to a state when it is entered, of any type; possibly none.
using StateParameters = std::vector<std::any>;

// A state of a StateMachine.
class IState {
public:
    virtual ~IState() = default;

    // Called when the state becomes current, with the parameters of the change.
    virtual void OnEnter(const StateParameters& parameters) = 0;
    // Called when the state stops being current.
    virtual void OnExit() = 0;
    // Called by the machine's Update while the state is current.
    virtual void OnUpdate() = 0;
};

}  // namespace GAME::Utilities::StateMachine
