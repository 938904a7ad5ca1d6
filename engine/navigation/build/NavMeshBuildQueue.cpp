/*
 * Keeps navigation data current by building just the tiles that changed, usually on worker
 * threads. A request becomes a job in its data's slot; planning compares tile keys with the mesh,
 * workers fill one result per missing tile, and the background step of a later frame applies them
 * and wakes the waiters. The slots, the mesh and the waiter list are used without a lock, so they
 * belong to the thread that makes the calls; workers get only the job. A slot with a queued job
 * also has a running one. Finished jobs go to a spare list for reuse.
 */
#include "engine/navigation/build/NavMeshBuildQueue.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/build/NavMeshTileBuild.h"
#include "engine/navigation/world/NavMeshData.h"
#include "engine/navigation/world/NavMeshTile.h"

namespace engine {

NavMeshBuildQueue::NavMeshBuildQueue(NavMeshWorld& world) : _world(world) { world.SetHolder(*this); }

NavMeshBuildQueue::~NavMeshBuildQueue() {
    std::vector<std::coroutine_handle<>> waiters;
    JoinAll(waiters);  // nobody is left to resume them
}

// The slot stays, because workers may still be using its job, which holds its own settings and
// sources. The result is dropped when the job finishes.
void NavMeshBuildQueue::Forget(const NavMeshData& data) {
    for (BuildSlot& slot : _slots)
        if (slot.Data == &data) slot.Data = nullptr;
}

NavMeshBuildOperation NavMeshBuildQueue::RequestBuild(NavMeshData& data, const NavMeshBuildSettings& settings,
                                                      const std::vector<NavMeshBuildSource>& sources,
                                                      NavMeshBounds bounds) {
    _world.Watch(data);
    ++_buildRequests;
    std::unique_ptr<BuildJob> job = NewJob(settings, sources, bounds);
    auto state = NavMeshBuildOperation::State::Make();
    job->Operations.push_back(state);

    auto slot = std::find_if(_slots.begin(), _slots.end(), [&data](const BuildSlot& s) { return s.Data == &data; });
    if (slot == _slots.end()) {
        _slots.push_back({&data, nullptr, nullptr});
        slot = _slots.end() - 1;
    }
    // Of three requests A, B and C made in a row for one data object, A runs, B waits, then C
    // takes B's place, and the operations of B and C both finish with C's build.
    if (!slot->Running) {
        slot->Running = std::move(job);
        Start(data, *slot->Running);
    } else {
        // The waiting request is outdated by this one; its waiters wait for this one instead.
        if (slot->Queued) {
            // Put in front, so the waiters resume in the order of their requests.
            job->Operations.insert(job->Operations.begin(), slot->Queued->Operations.begin(),
                                   slot->Queued->Operations.end());
            Recycle(std::move(slot->Queued));
        }
        slot->Queued = std::move(job);
    }
    return NavMeshBuildOperation{std::move(state)};
}

std::unique_ptr<NavMeshBuildQueue::BuildJob> NavMeshBuildQueue::NewJob(const NavMeshBuildSettings& settings,
                                                                       const std::vector<NavMeshBuildSource>& sources,
                                                                       NavMeshBounds bounds) {
    std::unique_ptr<BuildJob> job;
    if (_spareJobs.empty()) {
        job = std::make_unique<BuildJob>();
    } else {
        job = std::move(_spareJobs.back());
        _spareJobs.pop_back();
    }
    job->Settings = settings;
    job->Sources = sources;
    job->Bounds = bounds;
    job->Grid = NavMeshTileGrid{settings};
    // A reused job may still have this raised by a failed tile. Relaxed is enough, since the
    // workers get the job through their mutex.
    job->Abandon.store(false, std::memory_order_relaxed);
    return job;
}

void NavMeshBuildQueue::Recycle(std::unique_ptr<BuildJob> job) {
    // Lets go of the geometry it shared, keeping the room.
    job->Sources.clear();
    for (NavMeshTileKey& key : job->Keys) key.Sources.clear();
    job->Built.clear();
    job->Operations.clear();
    job->Error.clear();
    _spareJobs.push_back(std::move(job));
}

void NavMeshBuildQueue::BuildJob::Run(int item) noexcept {
    const std::size_t at = static_cast<std::size_t>(item);
    try {
        // Items index Missing, not Tiles: with Missing {1, 4}, item 1 builds tile 4 into Built[1].
        // Each item has its own element, so the threads write results without a lock.
        Built[at] = BuildNavMeshTile(Settings, Grid, Tiles[Missing[at]], &Abandon);
        return;
    } catch (const std::exception& e) {
        std::lock_guard lock{ErrorMutex};
        if (Error.empty()) Error = e.what();
    } catch (...) {
        std::lock_guard lock{ErrorMutex};
        if (Error.empty()) Error = "Navigation-mesh build failed.";
    }
    Abandon.store(true, std::memory_order_relaxed);  // the update is lost; its other tiles need not be built
}

void NavMeshBuildQueue::Plan(const NavMeshData& data, BuildJob& job) {
    job.Tiles = job.Grid.Cover(job.Bounds, job.Sources, job.Keys);
    const NavMeshTile* mesh = NavMeshWorld::MeshOf(data);
    // Without a mesh, or with one that does not fit these settings and this tile count, every tile
    // is built anew.
    const bool fits = mesh && mesh->Fits(job.Settings, job.Grid.MostCovered(job.Bounds.Size));
    job.Missing.clear();
    for (std::size_t i = 0; i < job.Tiles.size(); ++i)
        if (!fits || !mesh->Keeps(job.Tiles[i])) job.Missing.push_back(i);
    job.Built.clear();
    job.Built.resize(job.Missing.size());
}

void NavMeshBuildQueue::Start(NavMeshData& data, BuildJob& job) {
    job.StartFrame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    Plan(data, job);
    // Created at the first background build, so a queue used only through BuildNow starts no
    // threads.
    if (!_workers) _workers = std::make_unique<NavMeshBuildWorkers>(NavMeshBuildWorkers::DefaultThreadCount());
    _workers->Submit(job, static_cast<int>(job.Missing.size()));
}

// Goes around the slots, so a build already running for the same data is still applied later. No
// failure is caught here: an exception from a tile reaches the caller.
bool NavMeshBuildQueue::BuildNow(NavMeshData& data, const NavMeshBuildSettings& settings,
                                 const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds) {
    std::unique_ptr<BuildJob> job = NewJob(settings, sources, bounds);
    Plan(data, *job);
    for (std::size_t i = 0; i < job->Missing.size(); ++i)
        job->Built[i] = BuildNavMeshTile(job->Settings, job->Grid, job->Tiles[job->Missing[i]]);
    Apply(data, *job);
    Recycle(std::move(job));
    return !data.IsEmpty();
}

void NavMeshBuildQueue::Apply(NavMeshData& data, BuildJob& job) {
    // Room for the box wherever it moves next.
    NavMeshTile& mesh = _world.MeshFor(data, job.Settings, job.Grid.MostCovered(job.Bounds.Size));
    mesh.Retain(job.Tiles);
    // Missing is in ascending order, so one cursor pairs results with tiles: with four tiles and
    // Missing {1, 3}, tile 1 takes Built[0] and tile 3 takes Built[1].
    std::size_t built = 0;
    for (std::size_t i = 0; i < job.Tiles.size(); ++i) {
        if (built < job.Missing.size() && job.Missing[built] == i) {
            mesh.Place(job.Tiles[i], std::move(job.Built[built++]));
            ++_tilesBuilt;
        } else if (!mesh.Holds(job.Tiles[i]) && !mesh.Restore(job.Tiles[i])) {
            // Changed since the plan was made, by an update applied at once meanwhile.
            mesh.Place(job.Tiles[i], BuildNavMeshTile(job.Settings, job.Grid, job.Tiles[i]));
            ++_tilesBuilt;
        }
    }
    _world.Rebuilt(data, job.Bounds);
}

void NavMeshBuildQueue::Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters) {
    for (const auto& state : job.Operations) {
        state->Done = true;
        state->Abandoned = abandoned;
        // Handles are only collected here, as resuming one could change the slots being walked.
        if (state->Waiter) waiters.push_back(std::exchange(state->Waiter, {}));
    }
}

// False when the slot's running build is not to be applied yet.
bool NavMeshBuildQueue::ApplyFinished(BuildSlot& slot) {
    BuildJob& job = *slot.Running;
    if (!job.IsFinished()) {
        if (!_waitForBuilds) return false;
        _workers->Finish(job);  // this thread builds its share meanwhile
    }
    bool applied = false;
    // Workers are done with the job by now, so Error is read without its mutex.
    if (!job.Error.empty()) {
        Log::Error(job.Error);
    } else if (slot.Data) {
        try {
            Apply(*slot.Data, job);
            applied = true;
        } catch (const std::exception& e) {
            Log::Error(e.what());
        }
    }
    Finish(job, !applied, _waiters);
    return true;
}

void NavMeshBuildQueue::ApplyBackgroundWork() {
    if (_slots.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    _waiters.clear();
    for (BuildSlot& slot : _slots) {
        // A build begun in frame 10 is first looked at in frame 11; one started further down in
        // this loop waits likewise.
        if (!slot.Running || slot.Running->StartFrame >= frame || !ApplyFinished(slot)) continue;
        Recycle(std::move(slot.Running));
        slot.Running = std::move(slot.Queued);
        if (!slot.Running) continue;
        if (slot.Data) {
            Start(*slot.Data, *slot.Running);
        } else {
            Finish(*slot.Running, true, _waiters);
            Recycle(std::move(slot.Running));
        }
    }
    std::erase_if(_slots, [](const BuildSlot& s) { return !s.Running; });
    // Waiters may start new builds, so they resume once the bookkeeping is done.
    for (std::size_t i = 0; i < _waiters.size(); ++i) _waiters[i].resume();
    _waiters.clear();
}

int NavMeshBuildQueue::PendingBuildCount() const {
    int count = 0;
    for (const BuildSlot& slot : _slots) count += (slot.Running ? 1 : 0) + (slot.Queued ? 1 : 0);
    return count;
}

void NavMeshBuildQueue::JoinAll(std::vector<std::coroutine_handle<>>& waiters) {
    // Raised on all running jobs first, so the others can wind down while the loop below waits for
    // one.
    for (BuildSlot& slot : _slots)
        if (slot.Running) slot.Running->Abandon.store(true, std::memory_order_relaxed);
    for (BuildSlot& slot : _slots) {
        if (slot.Data) _world.Unwatch(*slot.Data);
        if (slot.Running) {
            // Waits for tiles under way, which write into the job that clearing the slots
            // destroys.
            _workers->Withdraw(*slot.Running);
            Finish(*slot.Running, true, waiters);
        }
        if (slot.Queued) Finish(*slot.Queued, true, waiters);
    }
    _slots.clear();
}

void NavMeshBuildQueue::Stop(std::vector<std::coroutine_handle<>>& waiters) {
    JoinAll(waiters);
    _workers.reset();
}

}  // namespace engine
