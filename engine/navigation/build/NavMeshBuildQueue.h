#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/build/NavMeshBuildOperation.h"
#include "engine/navigation/build/NavMeshBuildWorkers.h"
#include "engine/navigation/world/NavMeshBounds.h"
#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshBuildSource.h"
#include "engine/navigation/world/NavMeshTileData.h"
#include "engine/navigation/world/NavMeshTileGrid.h"
#include "engine/navigation/world/NavMeshWorld.h"

namespace engine {

class NavMeshData;

// The background builds of the world's data objects. A build covers the tiles of its box, its
// sides moved to the nearest tile edges, and builds only those whose key differs from the tile
// the data holds or keeps aside there, on worker threads; the data's other tiles stay as they
// are. One build runs at a time per data object; a request made while one runs waits for it
// and replaces any request already waiting. Results are applied at the background-work step
// of a frame later than the one that started the build.
class NavMeshBuildQueue final : public NavMeshDataHolder {
public:
    explicit NavMeshBuildQueue(NavMeshWorld& world);
    ~NavMeshBuildQueue();
    NavMeshBuildQueue(const NavMeshBuildQueue&) = delete;
    NavMeshBuildQueue& operator=(const NavMeshBuildQueue&) = delete;

    NavMeshBuildOperation RequestBuild(NavMeshData& data, const NavMeshBuildSettings& settings,
                                       const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    // Builds and applies at once, on the calling thread.
    bool BuildNow(NavMeshData& data, const NavMeshBuildSettings& settings,
                  const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    // Applies the builds begun before this frame that have finished, and starts those waiting.
    void ApplyBackgroundWork();
    // Abandons every build and stops the threads; the waiters of the builds go to `waiters`.
    void Stop(std::vector<std::coroutine_handle<>>& waiters);
    void Forget(const NavMeshData& data) override;

    int PendingBuildCount() const;
    // When set, a build is always applied at step 2 of the frame after it began, waiting for
    // its thread if need be: runs that play faster than the clock stay repeatable.
    void SetWaitForBuilds(bool wait) { _waitForBuilds = wait; }
    // Every update asked for so far, whether or not it has been applied.
    std::uint64_t BuildRequestCount() const { return _buildRequests; }
    // The tiles built so far by the updates applied.
    std::uint64_t TileBuildCount() const { return _tilesBuilt; }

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

    std::unique_ptr<BuildJob> NewJob(const NavMeshBuildSettings& settings,
                                     const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds);
    void Recycle(std::unique_ptr<BuildJob> job);
    static void Plan(const NavMeshData& data, BuildJob& job);
    void Start(NavMeshData& data, BuildJob& job);
    void Apply(NavMeshData& data, BuildJob& job);
    bool ApplyFinished(BuildSlot& slot);
    static void Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters);
    void JoinAll(std::vector<std::coroutine_handle<>>& waiters);

    NavMeshWorld& _world;
    std::vector<BuildSlot> _slots;
    std::vector<std::unique_ptr<BuildJob>> _spareJobs;  // finished jobs, kept with their storage
    std::vector<std::coroutine_handle<>> _waiters;
    bool _waitForBuilds = false;
    std::uint64_t _buildRequests = 0;
    std::uint64_t _tilesBuilt = 0;
    // Last, so that its threads stop before the jobs they might work on go.
    std::unique_ptr<NavMeshBuildWorkers> _workers;
};

}  // namespace engine
