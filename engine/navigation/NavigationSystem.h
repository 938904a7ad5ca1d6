#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBounds.h"
#include "engine/navigation/NavMeshBuildOperation.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/navigation/NavMeshBuildWorkers.h"
#include "engine/navigation/NavMeshCrowd.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshTile.h"
#include "engine/navigation/NavMeshTileData.h"
#include "engine/navigation/NavMeshTileGrid.h"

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
// A build covers the tiles of its box, its sides moved to the nearest tile edges, and builds
// only those whose key differs from the tile the data holds or keeps aside there, on worker
// threads; the data's other tiles stay as they are.
// One build runs at a time per data object; a request made while one runs waits for it and
// replaces any request already waiting. Results are applied at the background-work step of a
// frame later than the one that started the build. Agents move at the late step, each kept
// out of the others as they stand when the step begins.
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
    // The tiles built so far by the updates applied.
    std::uint64_t TileBuildCount() const { return _tilesBuilt; }
    // The data objects in the world, in the order added.
    std::vector<const NavMeshData*> WorldData() const;

    // Changes whenever the walkable world changes: data added, removed or rebuilt.
    std::uint64_t WorldVersion() const { return _worldVersion; }

    // The nearest polygon point within the half-extents of the point, over all data.
    NavMeshLocation Locate(Vector3 point, Vector3 halfExtents, int areaMask) const;
    bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) const;
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const;
    // From where the source was found already, as an agent standing on the mesh knows it.
    bool CalculatePath(const NavMeshLocation& start, Vector3 target, int areaMask, NavMeshPath& path) const;

    NavMeshCrowd& Crowd() { return _crowd; }
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // Takes the agent's new radius, height or priority.
    void Reshape(const NavMeshAgent& agent);

    // For a data object that is going away.
    void Forget(NavMeshData& data);

private:
    // One update of a data object: the tiles of its box, and those of them it builds.
    struct BuildJob final : NavMeshBuildWorkers::Batch {
        NavMeshBuildSettings Settings;
        std::vector<NavMeshBuildSource> Sources;
        NavMeshBounds Bounds;
        NavMeshTileGrid Grid{NavMeshBuildSettings{}};
        std::int64_t StartFrame = 0;
        std::atomic<bool> Abandon{false};
        std::vector<NavMeshTileKey> Keys;    // room for Tiles
        std::span<NavMeshTileKey> Tiles;     // every tile of the box, in row order
        std::vector<std::size_t> Missing;    // those the data does not hold, in the same order
        std::vector<NavMeshTileData> Built;  // one for each missing tile
        std::mutex ErrorMutex;
        std::string Error;
        std::vector<std::shared_ptr<NavMeshBuildOperation::State>> Operations;

        void Run(int item) noexcept override;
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

    std::unique_ptr<BuildJob> NewJob(const NavMeshBuildSettings& settings,
                                     const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    void Recycle(std::unique_ptr<BuildJob> job);
    static void Plan(const NavMeshData& data, BuildJob& job);
    void Start(NavMeshData& data, BuildJob& job);
    void Apply(NavMeshData& data, BuildJob& job);
    bool ApplyFinished(BuildSlot& slot);
    static void Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters);
    void JoinAll(std::vector<std::coroutine_handle<>>& waiters);

    std::vector<Entry> _world;
    std::vector<BuildSlot> _slots;
    std::vector<std::unique_ptr<BuildJob>> _spareJobs;  // finished jobs, kept with their storage
    std::vector<std::coroutine_handle<>> _waiters;
    std::vector<NavMeshAgent*> _agents;
    NavMeshCrowd _crowd;  // the agents' bodies, in the agents' slots
    std::uint64_t _worldVersion = 1;
    int _nextId = 1;
    bool _waitForBuilds = false;
    std::uint64_t _buildRequests = 0;
    std::uint64_t _tilesBuilt = 0;
    // Last, so that its threads stop before the jobs they might work on go.
    std::unique_ptr<NavMeshBuildWorkers> _workers;
};

}  // namespace engine
