#include "engine/navigation/NavigationSystem.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshTile.h"

namespace engine {
namespace {

// How far from the mesh the ends of a path may lie.
const Vector3 PATH_SEARCH_EXTENTS{2.0f, 2.0f, 2.0f};
constexpr int MAX_PATH_POLYGONS = 256;

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

// The nearest polygon point within the half-extents. A narrow column is searched first: most
// points lie on or over the mesh, and a point found there no farther than the column's half
// width is nearer than anything outside it, so the search of the wide box, over many tiles,
// is needed only when that fails.
bool FindNearest(const dtNavMeshQuery& query, Vector3 point, Vector3 halfExtents, const dtQueryFilter& filter,
                 dtPolyRef& polygon, Vector3& nearest) {
    constexpr float NARROW = 0.5f;
    const auto find = [&](Vector3 extents) {
        polygon = 0;
        return dtStatusSucceed(query.findNearestPoly(&point.x, &extents.x, &filter, &polygon, &nearest.x)) &&
               polygon != 0;
    };
    if (halfExtents.x > NARROW || halfExtents.z > NARROW) {
        const Vector3 column{std::min(halfExtents.x, NARROW), halfExtents.y, std::min(halfExtents.z, NARROW)};
        if (find(column) && Math::Distance(nearest, point) <= NARROW) return true;
    }
    return find(halfExtents);
}

// Over open ground the straight line is the walk: no search, and no turns at tile corners,
// where a search's corridor of tiles would bend it.
bool StraightWalk(const dtNavMeshQuery& query, dtPolyRef startPolygon, Vector3 start, dtPolyRef endPolygon,
                  const float* end, const dtQueryFilter& filter) {
    float t = 0.0f;
    float normal[3];
    dtPolyRef crossed[MAX_PATH_POLYGONS];
    int crossedCount = 0;
    return dtStatusSucceed(query.raycast(startPolygon, &start.x, end, &filter, &t, normal, crossed, &crossedCount,
                                         MAX_PATH_POLYGONS)) &&
           t == std::numeric_limits<float>::max() && crossedCount > 0 && crossed[crossedCount - 1] == endPolygon;
}

}  // namespace

NavigationSystem::~NavigationSystem() {
    std::vector<std::coroutine_handle<>> waiters;
    JoinAll(waiters);  // nobody is left to resume them
}

int NavigationSystem::Add(NavMeshData& data) {
    if (data._instanceId != 0) return data._instanceId;
    const int id = _nextId++;
    _world.push_back({id, &data});
    data._instanceId = id;
    data._system = this;
    ++_worldVersion;
    return id;
}

bool NavigationSystem::Contains(int instanceId) const {
    return std::any_of(_world.begin(), _world.end(), [instanceId](const Entry& e) { return e.Id == instanceId; });
}

void NavigationSystem::Remove(int instanceId) {
    const auto found =
        std::find_if(_world.begin(), _world.end(), [instanceId](const Entry& e) { return e.Id == instanceId; });
    if (found == _world.end()) return;
    found->Data->_instanceId = 0;
    _world.erase(found);
    ++_worldVersion;
}

void NavigationSystem::Forget(NavMeshData& data) {
    if (data._instanceId != 0) Remove(data._instanceId);
    for (BuildSlot& slot : _slots)
        if (slot.Data == &data) slot.Data = nullptr;
    data._system = nullptr;
}

NavMeshBuildOperation NavigationSystem::RequestBuild(NavMeshData& data, const NavMeshBuildSettings& settings,
                                                     const std::vector<NavMeshBuildSource>& sources,
                                                     NavMeshBounds bounds) {
    data._system = this;
    ++_buildRequests;
    std::unique_ptr<BuildJob> job = NewJob(settings, sources, bounds);
    auto state = NavMeshBuildOperation::State::Make();
    job->Operations.push_back(state);

    auto slot = std::find_if(_slots.begin(), _slots.end(), [&data](const BuildSlot& s) { return s.Data == &data; });
    if (slot == _slots.end()) {
        _slots.push_back({&data, nullptr, nullptr});
        slot = _slots.end() - 1;
    }
    if (!slot->Running) {
        slot->Running = std::move(job);
        Start(data, *slot->Running);
    } else {
        // The waiting request is outdated by this one; its waiters wait for this one instead.
        if (slot->Queued) {
            job->Operations.insert(job->Operations.begin(), slot->Queued->Operations.begin(),
                                   slot->Queued->Operations.end());
            Recycle(std::move(slot->Queued));
        }
        slot->Queued = std::move(job);
    }
    return NavMeshBuildOperation{std::move(state)};
}

std::unique_ptr<NavigationSystem::BuildJob> NavigationSystem::NewJob(const NavMeshBuildSettings& settings,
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
    job->Abandon.store(false, std::memory_order_relaxed);
    return job;
}

void NavigationSystem::Recycle(std::unique_ptr<BuildJob> job) {
    // Lets go of the geometry it shared, keeping the room.
    job->Sources.clear();
    for (NavMeshTileKey& key : job->Keys) key.Sources.clear();
    job->Built.clear();
    job->Operations.clear();
    job->Error.clear();
    _spareJobs.push_back(std::move(job));
}

void NavigationSystem::BuildJob::Run(int item) noexcept {
    const std::size_t at = static_cast<std::size_t>(item);
    try {
        Built[at] = NavMeshTileData::Build(Settings, Grid, Tiles[Missing[at]], &Abandon);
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

void NavigationSystem::Plan(const NavMeshData& data, BuildJob& job) {
    job.Tiles = job.Grid.Cover(job.Bounds, job.Sources, job.Keys);
    const NavMeshTile* mesh = data._tile.get();
    const bool fits = mesh && mesh->Fits(job.Settings, job.Grid.MostCovered(job.Bounds.Size));
    job.Missing.clear();
    for (std::size_t i = 0; i < job.Tiles.size(); ++i)
        if (!fits || !mesh->Keeps(job.Tiles[i])) job.Missing.push_back(i);
    job.Built.clear();
    job.Built.resize(job.Missing.size());
}

void NavigationSystem::Start(NavMeshData& data, BuildJob& job) {
    job.StartFrame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    Plan(data, job);
    if (!_workers) _workers = std::make_unique<NavMeshBuildWorkers>(NavMeshBuildWorkers::DefaultThreadCount());
    _workers->Submit(job, static_cast<int>(job.Missing.size()));
}

bool NavigationSystem::BuildNow(NavMeshData& data, const NavMeshBuildSettings& settings,
                                const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds) {
    std::unique_ptr<BuildJob> job = NewJob(settings, sources, bounds);
    Plan(data, *job);
    for (std::size_t i = 0; i < job->Missing.size(); ++i)
        job->Built[i] = NavMeshTileData::Build(job->Settings, job->Grid, job->Tiles[job->Missing[i]]);
    Apply(data, *job);
    Recycle(std::move(job));
    return !data.IsEmpty();
}

void NavigationSystem::Apply(NavMeshData& data, BuildJob& job) {
    // First, so that no polygon found before is trusted even if placing a tile fails.
    if (data._instanceId != 0) ++_worldVersion;
    // Room for the box wherever it moves next.
    const int room = job.Grid.MostCovered(job.Bounds.Size);
    if (!data._tile || !data._tile->Fits(job.Settings, room)) data._tile = std::make_unique<NavMeshTile>(job.Settings, room);
    NavMeshTile& mesh = *data._tile;
    mesh.Retain(job.Tiles);
    std::size_t built = 0;
    for (std::size_t i = 0; i < job.Tiles.size(); ++i) {
        if (built < job.Missing.size() && job.Missing[built] == i) {
            mesh.Place(job.Tiles[i], std::move(job.Built[built++]));
            ++_tilesBuilt;
        } else if (!mesh.Holds(job.Tiles[i]) && !mesh.Restore(job.Tiles[i])) {
            // Changed since the plan was made, by an update applied at once meanwhile.
            mesh.Place(job.Tiles[i], NavMeshTileData::Build(job.Settings, job.Grid, job.Tiles[i]));
            ++_tilesBuilt;
        }
    }
    data._bounds = job.Bounds;
    ++data._version;
}

void NavigationSystem::Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters) {
    for (const auto& state : job.Operations) {
        state->Done = true;
        state->Abandoned = abandoned;
        if (state->Waiter) waiters.push_back(std::exchange(state->Waiter, {}));
    }
}

// False when the slot's running build is not to be applied yet.
bool NavigationSystem::ApplyFinished(BuildSlot& slot) {
    BuildJob& job = *slot.Running;
    if (!job.IsFinished()) {
        if (!_waitForBuilds) return false;
        _workers->Finish(job);  // this thread builds its share meanwhile
    }
    bool applied = false;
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

void NavigationSystem::ApplyBackgroundWork() {
    if (_slots.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    _waiters.clear();
    for (BuildSlot& slot : _slots) {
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

std::vector<const NavMeshData*> NavigationSystem::WorldData() const {
    std::vector<const NavMeshData*> data;
    for (const Entry& entry : _world) data.push_back(entry.Data);
    return data;
}

int NavigationSystem::PendingBuildCount() const {
    int count = 0;
    for (const BuildSlot& slot : _slots) count += (slot.Running ? 1 : 0) + (slot.Queued ? 1 : 0);
    return count;
}

void NavigationSystem::JoinAll(std::vector<std::coroutine_handle<>>& waiters) {
    for (BuildSlot& slot : _slots)
        if (slot.Running) slot.Running->Abandon.store(true, std::memory_order_relaxed);
    for (BuildSlot& slot : _slots) {
        if (slot.Data) slot.Data->_system = nullptr;
        if (slot.Running) {
            _workers->Withdraw(*slot.Running);
            Finish(*slot.Running, true, waiters);
        }
        if (slot.Queued) Finish(*slot.Queued, true, waiters);
    }
    _slots.clear();
}

void NavigationSystem::Shutdown() {
    std::vector<std::coroutine_handle<>> waiters;
    JoinAll(waiters);
    _workers.reset();
    for (const Entry& entry : _world) {
        entry.Data->_instanceId = 0;
        entry.Data->_system = nullptr;
    }
    _world.clear();
    ++_worldVersion;
    // Awaiting tasks end as cancelled, silently.
    for (auto waiter : waiters) waiter.resume();
}

NavMeshLocation NavigationSystem::Locate(Vector3 point, Vector3 halfExtents, int areaMask) const {
    NavMeshLocation best;
    float bestDistance = std::numeric_limits<float>::max();
    const dtQueryFilter filter = MakeFilter(areaMask);
    for (const Entry& entry : _world) {
        if (entry.Data->IsEmpty()) continue;
        const NavMeshTile* tile = entry.Data->_tile.get();
        dtPolyRef polygon = 0;
        Vector3 found;
        if (!FindNearest(tile->Query(), point, halfExtents, filter, polygon, found)) continue;
        const float distance = Math::SqrMagnitude(found - point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {tile, polygon, found};
        }
    }
    return best;
}

bool NavigationSystem::SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) const {
    if (maxDistance < 0.0f) return false;
    const NavMeshLocation location = Locate(source, Vector3{maxDistance}, areaMask);
    if (!location || Math::Distance(location.Point, source) > maxDistance) return false;
    hit = location.Point;
    return true;
}

bool NavigationSystem::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const {
    const NavMeshLocation start = Locate(source, PATH_SEARCH_EXTENTS, areaMask);
    if (!start) {
        path.ClearCorners();
        return false;
    }
    return CalculatePath(start, target, areaMask, path);
}

bool NavigationSystem::CalculatePath(const NavMeshLocation& start, Vector3 target, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    const dtNavMeshQuery& query = start.Tile->Query();
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef endPolygon = 0;
    Vector3 endPoint;
    if (!FindNearest(query, target, PATH_SEARCH_EXTENTS, filter, endPolygon, endPoint)) return false;
    float* end = &endPoint.x;
    const auto startPolygon = static_cast<dtPolyRef>(start.Polygon);
    if (StraightWalk(query, startPolygon, start.Point, endPolygon, end, filter)) {
        path._corners.push_back(start.Point);
        path._corners.push_back(endPoint);
        path._status = NavMeshPathStatus::PathComplete;
        return true;
    }

    dtPolyRef polygons[MAX_PATH_POLYGONS];
    int polygonCount = 0;
    const dtStatus found = query.findPath(startPolygon, endPolygon, &start.Point.x, end, &filter, polygons,
                                          &polygonCount, MAX_PATH_POLYGONS);
    if (dtStatusFailed(found) || polygonCount == 0) return false;
    const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polygons[polygonCount - 1] != endPolygon;
    if (partial) {
        // Head for the closest point of the last polygon reached.
        query.closestPointOnPoly(polygons[polygonCount - 1], end, end, nullptr);
    }

    float corners[NavMeshPath::MAX_CORNERS * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query.findStraightPath(&start.Point.x, end, polygons, polygonCount, corners, nullptr, nullptr,
                                              &cornerCount, NavMeshPath::MAX_CORNERS)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i) path._corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    path._status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (agent._slot >= 0) return;
    agent._slot = static_cast<int>(_agents.size());
    _agents.push_back(&agent);
    _crowd.Add(agent.GetTransform(), agent.CrowdBody());
}

// The last agent takes the slot of the one that leaves: agents come and go by the thousand.
void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    const int slot = agent._slot;
    if (slot < 0) return;
    NavMeshAgent* last = _agents.back();
    _agents[static_cast<std::size_t>(slot)] = last;
    last->_slot = slot;
    _agents.pop_back();
    _crowd.Remove(slot);
    agent._slot = -1;
}

void NavigationSystem::Reshape(const NavMeshAgent& agent) {
    if (agent._slot >= 0) _crowd.Reshape(agent._slot, agent.CrowdBody());
}

void NavigationSystem::LateStep() {
    const float dt = Engine::Current().GetClock().DeltaTime();
    _crowd.Update();
    // As with the frame's updates: the agents' memory and their transforms' asked for ahead;
    // and in a crowd too large for the caches, since a move marks them stale, their
    // transforms' children, a stage at a time.
    constexpr std::size_t AGENT_AHEAD = 8;
    constexpr std::size_t TRANSFORM_AHEAD = 6;
    constexpr std::size_t CHILD_LIST_AHEAD = 4;
    constexpr std::size_t CHILDREN_AHEAD = 2;
    constexpr std::size_t CHILDREN_FROM = 2048;
    const bool children = _agents.size() >= CHILDREN_FROM;
    const auto transform = [this](std::size_t at) -> const Transform& { return _agents[at]->GetTransform(); };
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        const std::size_t count = _agents.size();
        if (i + AGENT_AHEAD < count) {
            Prefetch(_agents[i + AGENT_AHEAD], 0, 7);
            _crowd.Prefetch(static_cast<int>(i + AGENT_AHEAD));
        }
        if (i + TRANSFORM_AHEAD < count) transform(i + TRANSFORM_AHEAD).PrefetchPlacement();
        if (children && i + CHILD_LIST_AHEAD < count) transform(i + CHILD_LIST_AHEAD).PrefetchChildList();
        if (children && i + CHILDREN_AHEAD < count) transform(i + CHILDREN_AHEAD).PrefetchChildren();
        _agents[i]->Step(dt, _crowd, static_cast<int>(i));
    }
}

}  // namespace engine
