#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "Utilities/StateMachine/IState.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

namespace GAME::Utilities::StateMachine {

// A finite state machine keyed by the values of an enumeration. It owns its states and
// changes state only when asked to.
template <typename TStateEnum>
class StateMachine {
    static_assert(std::is_enum_v<TStateEnum>);

public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Adds the state under its key; a key already present keeps its first state.
    void AddState(TStateEnum stateType, std::unique_ptr<IState> state) {
        _states.try_emplace(stateType, std::move(state));
    }

    void SetStartState(TStateEnum state) { _startState = state; }

    // Enters the start state with no parameters.
    void Init() { ChangeState(_startState); }

    // Exits the current state, makes the new one current and only then enters it, so its
    // OnEnter may change state again. A key without a state leaves the exited state current.
    void ChangeState(TStateEnum newState, const StateParameters& parameters = {}) {
        if (_currentState) _currentState->OnExit();
        const auto found = _states.find(newState);
        if (found == _states.end()) {
            engine::Log::Warning(fmt::format("State {0} not found!", engine::EnumToString(newState)));
            return;
        }
        _currentState = found->second.get();
        _currentState->OnEnter(parameters);
    }

    void Update() {
        if (_currentState) _currentState->OnUpdate();
    }

private:
    TStateEnum _startState{};
    IState* _currentState = nullptr;
    std::map<TStateEnum, std::unique_ptr<IState>> _states;
};

}  // namespace GAME::Utilities::StateMachine
