#include "engine/navigation/NavigationSystem.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <limits>
#include <utility>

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
    auto job = std::make_unique<BuildJob>();
    job->Settings = settings;
    job->Sources = sources;
    job->Bounds = bounds;
    auto state = std::make_shared<NavMeshBuildOperation::State>();
    job->Operations.push_back(state);

    auto slot = std::find_if(_slots.begin(), _slots.end(), [&data](const BuildSlot& s) { return s.Data == &data; });
    if (slot == _slots.end()) {
        _slots.push_back({&data, nullptr, nullptr});
        slot = _slots.end() - 1;
    }
    if (!slot->Running) {
        slot->Running = std::move(job);
        Start(*slot->Running);
    } else {
        // The waiting request is outdated by this one; its waiters wait for this one instead.
        if (slot->Queued)
            job->Operations.insert(job->Operations.begin(), slot->Queued->Operations.begin(),
                                   slot->Queued->Operations.end());
        slot->Queued = std::move(job);
    }
    return NavMeshBuildOperation{std::move(state)};
}

void NavigationSystem::Start(BuildJob& job) {
    job.StartFrame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    job.Thread = std::thread([&job] {
        try {
            job.Result = NavMeshTile::Build(job.Settings, job.Sources, job.Bounds, &job.Abandon);
        } catch (const std::exception& e) {
            job.Error = e.what();
        } catch (...) {
            job.Error = "Navigation-mesh build failed.";
        }
        job.Finished.store(true, std::memory_order_release);
    });
}

bool NavigationSystem::BuildNow(NavMeshData& data, const NavMeshBuildSettings& settings,
                                const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds) {
    auto tile = NavMeshTile::Build(settings, sources, bounds);
    const bool built = tile != nullptr;
    Apply(data, std::move(tile), bounds);
    return built;
}

void NavigationSystem::Apply(NavMeshData& data, std::unique_ptr<NavMeshTile> tile, NavMeshBounds bounds) {
    data._tile = std::move(tile);
    data._bounds = bounds;
    ++data._version;
    if (data._instanceId != 0) ++_worldVersion;
}

void NavigationSystem::Finish(BuildJob& job, bool abandoned, std::vector<std::coroutine_handle<>>& waiters) {
    for (const auto& state : job.Operations) {
        state->Done = true;
        state->Abandoned = abandoned;
        if (state->Waiter) waiters.push_back(std::exchange(state->Waiter, {}));
    }
}

void NavigationSystem::ApplyBackgroundWork() {
    if (_slots.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    std::vector<std::coroutine_handle<>> waiters;
    for (BuildSlot& slot : _slots) {
        BuildJob* running = slot.Running.get();
        if (!running || running->StartFrame >= frame) continue;
        if (!running->Finished.load(std::memory_order_acquire)) {
            if (!_waitForBuilds) continue;
            running->Thread.join();
        }
        if (running->Thread.joinable()) running->Thread.join();
        if (!running->Error.empty()) Log::Error(running->Error);
        if (slot.Data && running->Error.empty()) Apply(*slot.Data, std::move(running->Result), running->Bounds);
        Finish(*running, !slot.Data || !running->Error.empty(), waiters);
        slot.Running = std::move(slot.Queued);
        if (slot.Running) {
            if (slot.Data)
                Start(*slot.Running);
            else {
                Finish(*slot.Running, true, waiters);
                slot.Running.reset();
            }
        }
    }
    std::erase_if(_slots, [](const BuildSlot& s) { return !s.Running; });
    // Waiters may start new builds, so they resume once the bookkeeping is done.
    for (auto waiter : waiters) waiter.resume();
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
            if (slot.Running->Thread.joinable()) slot.Running->Thread.join();
            Finish(*slot.Running, true, waiters);
        }
        if (slot.Queued) Finish(*slot.Queued, true, waiters);
    }
    _slots.clear();
}

void NavigationSystem::Shutdown() {
    std::vector<std::coroutine_handle<>> waiters;
    JoinAll(waiters);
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
        const NavMeshTile* tile = entry.Data->_tile.get();
        if (!tile) continue;
        dtPolyRef polygon = 0;
        float nearest[3];
        if (dtStatusFailed(tile->Query().findNearestPoly(&point.x, &halfExtents.x, &filter, &polygon, nearest)) ||
            polygon == 0)
            continue;
        const Vector3 found{nearest[0], nearest[1], nearest[2]};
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
    path.ClearCorners();
    const NavMeshLocation start = Locate(source, PATH_SEARCH_EXTENTS, areaMask);
    if (!start) return false;
    const dtNavMeshQuery& query = start.Tile->Query();
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef endPolygon = 0;
    float end[3];
    if (dtStatusFailed(query.findNearestPoly(&target.x, &PATH_SEARCH_EXTENTS.x, &filter, &endPolygon, end)) ||
        endPolygon == 0)
        return false;

    dtPolyRef polygons[MAX_PATH_POLYGONS];
    int polygonCount = 0;
    const auto startPolygon = static_cast<dtPolyRef>(start.Polygon);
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
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) { std::erase(_agents, &agent); }

void NavigationSystem::LateStep() {
    if (_agents.empty()) return;
    const float dt = Engine::Current().GetClock().DeltaTime();
    for (NavMeshAgent* agent : _agents) agent->Step(dt);
}

}  // namespace engine
