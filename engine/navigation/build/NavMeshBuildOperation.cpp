/*
 * Parks one coroutine per update in a shared state, which the build queue marks done and empties
 * of its waiter.
 */
#include "engine/navigation/build/NavMeshBuildOperation.h"

#include <memory>
#include <stdexcept>

#include "engine/async/Cancellation.h"
#include "engine/memory/BlockPool.h"

namespace engine {

std::shared_ptr<NavMeshBuildOperation::State> NavMeshBuildOperation::State::Make() {
    return std::allocate_shared<State>(BlockAllocator<State>{});
}

void NavMeshBuildOperation::await_suspend(std::coroutine_handle<> waiter) {
    // A second handle would overwrite the first, whose task would then never resume.
    if (_state->Waiter) throw std::logic_error("A navigation-mesh update is already awaited.");
    _state->Waiter = waiter;
}

void NavMeshBuildOperation::await_resume() const {
    if (IsAbandoned()) throw OperationCanceledException{};
}

}  // namespace engine
