#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBounds.h"
#include "engine/navigation/NavMeshBuildOperation.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshTile.h"

namespace engine {

class NavMeshAgent;
class NavMeshData;

// Where a point lies on the navigation world: the mesh, the polygon and the nearest point.
struct NavMeshLocation {
    const NavMeshTile* Tile = nullptr;
    std::uint64_t Polygon = 0;
    Vector3 Point{0.0f};
    explicit operator bool() const { return Tile != nullptr; }
};

// The navigation world: the data objects added to it, their background builds and the agents.
// Builds run on threads of their own, one at a time per data object; a request made while one
// runs waits for it and replaces any request already waiting. Results are applied at the
// background-work step of a frame later than the one that started the build. Agents move at
// the late step.
class NavigationSystem final : public EngineSystem {
public:
    static constexpr int ORDER = 20;

    NavigationSystem() = default;
    ~NavigationSystem() override;

    int Order() const override { return ORDER; }
    void ApplyBackgroundWork() override;
    void LateStep() override;
    void Shutdown() override;

    int Add(NavMeshData& data);
    bool Contains(int instanceId) const;
    void Remove(int instanceId);

    NavMeshBuildOperation RequestBuild(NavMeshData& data, const NavMeshBuildSettings& settings,
                                       const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    // Builds and applies at once, on the calling thread.
    bool BuildNow(NavMeshData& data, const NavMeshBuildSettings& settings,
                  const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    int PendingBuildCount() const;
    // When set, a build is always applied at step 2 of the frame after it began, waiting for
    // its thread if need be: runs that play faster than the clock stay repeatable.
    void SetWaitForBuilds(bool wait) { _waitForBuilds = wait; }
    // Every update asked for so far, whether or not it has been applied.
    std::uint64_t BuildRequestCount() const { return _buildRequests; }
    // The data objects in the world, in the order added.
    std::vector<const NavMeshData*> WorldData() const;

    // Changes whenever the walkable world changes: data added, removed or rebuilt.
    std::uint64_t WorldVersion() const { return _worldVersion; }

    // The nearest polygon point within the half-extents of the point, over all data.
    NavMeshLocation Locate(Vector3 point, Vector3 halfExtents, int areaMask) const;
    bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) const;
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    // For a data object that is going away.
    void Forget(NavMeshData& data);

private:
    struct BuildJob {
        NavMeshBuildSettings Settings;
        std::vector<NavMeshBuildSource> Sources;
        NavMeshBounds Bounds;
        std::int64_t StartFrame = 0;
        std::atomic<bool> Finished{false};
        std::atomic<bool> Abandon{false};
        std::unique_ptr<NavMeshTile> Result;
        std::string Error;
        std::thread Thread;
        std::vector<std::shared_ptr<NavMeshBuildOperation::State>> Operations;
    };
    struct BuildSlot {
        NavMeshData* Data = nullptr;  // null once the data is gone
        std::unique_ptr<BuildJob> Running;
        std::unique_ptr<BuildJob> Queued;
    };
    struct Entry {
        int Id;
        NavMeshData* Data;
    };

    void Start(BuildJob& job);
    void Apply(NavMeshData& data, std::unique_ptr<NavMeshTile> tile, NavMeshBounds bounds);
    static void Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters);
    void JoinAll(std::vector<std::coroutine_handle<>>& waiters);

    std::vector<Entry> _world;
    std::vector<BuildSlot> _slots;
    std::vector<NavMeshAgent*> _agents;
    std::uint64_t _worldVersion = 1;
    int _nextId = 1;
    bool _waitForBuilds = false;
    std::uint64_t _buildRequests = 0;
};

}  // namespace engine
