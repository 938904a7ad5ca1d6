#pragma once

#include <coroutine>
#include <memory>

namespace engine {

// An asynchronous navigation-mesh update. It is done once its result has been applied to its
// data at the background-work step of a frame; awaiting it resumes the waiter right then.
// An update abandoned (its data removed, or the engine shut down) ends the wait as cancelled.
class NavMeshBuildOperation {
public:
    struct State {
        bool Done = false;
        bool Abandoned = false;
        std::coroutine_handle<> Waiter;

        // A new state, in the block pool, where states freed before leave their memory.
        static std::shared_ptr<State> Make();
    };

    NavMeshBuildOperation() = default;  // an operation with nothing to do is done
    explicit NavMeshBuildOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsDone() const { return !_state || _state->Done; }
    bool IsAbandoned() const { return _state && _state->Abandoned; }

    bool await_ready() const noexcept { return IsDone(); }
    // One waiter per operation.
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const;

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
