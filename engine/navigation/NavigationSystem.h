#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/build/NavMeshBuildQueue.h"
#include "engine/navigation/steering/NavMeshSteering.h"
#include "engine/navigation/world/NavMeshWorld.h"

namespace engine {

class NavMeshData;

// The navigation service: the world with its queries, the background builds that feed it, and
// the agents steered over it. Build results are applied at the background-work step; agents
// move at the late step.
class NavigationSystem final : public EngineSystem {
public:
    static constexpr int ORDER = 20;

    NavigationSystem() = default;

    int Order() const override { return ORDER; }
    void ApplyBackgroundWork() override { _builds.ApplyBackgroundWork(); }
    void LateStep() override;
    void Shutdown() override;

    NavMeshWorld& World() { return _world; }
    NavMeshBuildQueue& Builds() { return _builds; }
    NavMeshSteering& Steering() { return _steering; }

    // When set, a build is always applied at step 2 of the frame after it began, waiting for
    // its thread if need be: runs that play faster than the clock stay repeatable.
    void SetWaitForBuilds(bool wait) { _builds.SetWaitForBuilds(wait); }
    int PendingBuildCount() const { return _builds.PendingBuildCount(); }
    std::uint64_t BuildRequestCount() const { return _builds.BuildRequestCount(); }
    std::uint64_t TileBuildCount() const { return _builds.TileBuildCount(); }
    std::vector<const NavMeshData*> WorldData() const { return _world.WorldData(); }
    NavMeshLocation Locate(Vector3 point, Vector3 halfExtents, int areaMask) const {
        return _world.Locate(point, halfExtents, areaMask);
    }

private:
    // In this order, so that the builds and the agents go before the world they use.
    NavMeshWorld _world;
    NavMeshBuildQueue _builds{_world};
    NavMeshSteering _steering{_world};
};

}  // namespace engine
