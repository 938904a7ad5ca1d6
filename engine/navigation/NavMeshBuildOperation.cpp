/*
 * Lets a single coroutine wait for a navigation-mesh update: suspending stores its handle in the
 * operation's state, and resuming throws if the update was abandoned.
 */
#include "engine/navigation/NavMeshBuildOperation.h"

#include <stdexcept>

#include "engine/async/Cancellation.h"

namespace engine {

void NavMeshBuildOperation::await_suspend(std::coroutine_handle<> waiter) {
    if (_state->Waiter) throw std::logic_error("A navigation-mesh update is already awaited.");
    _state->Waiter = waiter;
}

void NavMeshBuildOperation::await_resume() const {
    if (IsAbandoned()) throw OperationCanceledException{};
}

}  // namespace engine
