/*
 * Steers the agents by each frame's clock delta and, at shutdown, empties everything before
 * waiting tasks resume.
 */
#include "engine/navigation/NavigationSystem.h"

#include <coroutine>

namespace engine {

NavMeshSteering& NavMeshSteering::Running() { return Engine::Current().System<NavigationSystem>().Steering(); }

void NavigationSystem::LateStep() { _steering.Step(Engine::Current().GetClock().DeltaTime()); }

void NavigationSystem::Shutdown() {
    std::vector<std::coroutine_handle<>> waiters;
    // Stop still unwatches data in the world, so it precedes Clear.
    _builds.Stop(waiters);
    _world.Clear();
    // Awaiting tasks end as cancelled, silently.
    for (auto waiter : waiters) waiter.resume();
}

}  // namespace engine
