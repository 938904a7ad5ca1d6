/*
 * Registers data objects under ids and answers position and path queries over their meshes. Locate
 * asks each mesh that has polygons for its nearest point and keeps the closest; a path starts from
 * such a location and stays on that one mesh. It is tried as a straight walk first, then searched
 * as a corridor of polygons and reduced to corners. The world and its data hold plain pointers to
 * each other, so the data's destructor comes back through Forget to clear them.
 */
#include "engine/navigation/world/NavMeshWorld.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/navigation/world/NavMeshData.h"
#include "engine/navigation/world/NavMeshFilter.h"
#include "engine/navigation/world/NavMeshTile.h"

namespace engine {
namespace {

// How far from the mesh the ends of a path may lie.
const Vector3 PATH_SEARCH_EXTENTS{2.0f, 2.0f, 2.0f};
// A longer corridor is cut off here and ends as a partial path.
constexpr int MAX_PATH_POLYGONS = 256;

// The nearest polygon point within the half-extents. A narrow column is searched first: most
// points lie on or over the mesh, and a point found there no farther than the column's half
// width is nearer than anything outside it, so the search of the wide box, over many tiles,
// is needed only when that fails.
bool FindNearest(const dtNavMeshQuery& query, Vector3 point, Vector3 halfExtents, const dtQueryFilter& filter,
                 dtPolyRef& polygon, Vector3& nearest) {
    constexpr float NARROW = 0.5f;
    const auto find = [&](Vector3 extents) {
        polygon = 0;
        // Detour reports success even when it finds no polygon, so the reference is tested too.
        return dtStatusSucceed(query.findNearestPoly(&point.x, &extents.x, &filter, &polygon, &nearest.x)) &&
               polygon != 0;
    };
    if (halfExtents.x > NARROW || halfExtents.z > NARROW) {
        const Vector3 column{std::min(halfExtents.x, NARROW), halfExtents.y, std::min(halfExtents.z, NARROW)};
        // A hit 0.4 away stands. One 0.7 away, say straight below, could be beaten by ground 0.6
        // to the side, so the full box is searched.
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
    // Detour sets t to the largest float when the ray meets no wall. The ray ignores height, so it
    // can also run clear underneath a target on an upper floor; the last polygon crossed must
    // therefore be the end polygon.
    return dtStatusSucceed(query.raycast(startPolygon, &start.x, end, &filter, &t, normal, crossed, &crossedCount,
                                         MAX_PATH_POLYGONS)) &&
           t == std::numeric_limits<float>::max() && crossedCount > 0 && crossed[crossedCount - 1] == endPolygon;
}

}  // namespace

int NavMeshWorld::Add(NavMeshData& data) {
    // Adding data twice returns its present id and leaves the version alone.
    if (data._instanceId != 0) return data._instanceId;
    const int id = _nextId++;
    _world.push_back({id, &data});
    data._instanceId = id;
    // Lets the data's destructor reach this world.
    Watch(data);
    ++_worldVersion;
    return id;
}

bool NavMeshWorld::Contains(int instanceId) const {
    return std::any_of(_world.begin(), _world.end(), [instanceId](const Entry& e) { return e.Id == instanceId; });
}

// An unknown id is ignored. The data stays watched, so its destructor still calls Forget.
void NavMeshWorld::Remove(int instanceId) {
    const auto found =
        std::find_if(_world.begin(), _world.end(), [instanceId](const Entry& e) { return e.Id == instanceId; });
    if (found == _world.end()) return;
    found->Data->_instanceId = 0;
    _world.erase(found);
    ++_worldVersion;
}

// The pointers are borrowed and end with their data objects.
std::vector<const NavMeshData*> NavMeshWorld::WorldData() const {
    std::vector<const NavMeshData*> data;
    for (const Entry& entry : _world) data.push_back(entry.Data);
    return data;
}

void NavMeshWorld::Clear() {
    for (const Entry& entry : _world) {
        entry.Data->_instanceId = 0;
        // Unlike Remove, this cuts the link back, so these objects no longer call the world when
        // destroyed.
        Unwatch(*entry.Data);
    }
    _world.clear();
    ++_worldVersion;
}

void NavMeshWorld::Watch(NavMeshData& data) { data._world = this; }

void NavMeshWorld::Unwatch(NavMeshData& data) { data._world = nullptr; }

// Called from the data's destructor, so no pointer to it may stay behind. The holder is told even
// if the data was not in the world.
void NavMeshWorld::Forget(NavMeshData& data) {
    if (data._instanceId != 0) Remove(data._instanceId);
    if (_holder) _holder->Forget(data);
    Unwatch(data);
}

// Settings that differ or too many tiles bring a new, empty mesh, which loses the tiles kept so
// far and ends pointers to the old one. The version rises even when the mesh is reused, as the
// caller gets it to change.
NavMeshTile& NavMeshWorld::MeshFor(NavMeshData& data, const NavMeshBuildSettings& settings, int tiles) {
    if (data._instanceId != 0) ++_worldVersion;
    if (!data._tile || !data._tile->Fits(settings, tiles)) data._tile = std::make_unique<NavMeshTile>(settings, tiles);
    return *data._tile;
}

void NavMeshWorld::Rebuilt(NavMeshData& data, NavMeshBounds bounds) {
    data._bounds = bounds;
    ++data._version;
}

const NavMeshTile* NavMeshWorld::MeshOf(const NavMeshData& data) { return data._tile.get(); }

NavMeshLocation NavMeshWorld::Locate(Vector3 point, Vector3 halfExtents, int areaMask) const {
    NavMeshLocation best;
    float bestDistance = std::numeric_limits<float>::max();
    // The reference stays right through the loop because the mask does not change.
    const dtQueryFilter& filter = FilterFor(areaMask);
    for (const Entry& entry : _world) {
        if (entry.Data->IsEmpty()) continue;
        const NavMeshTile* tile = entry.Data->_tile.get();
        dtPolyRef polygon = 0;
        Vector3 found;
        if (!FindNearest(tile->Query(), point, halfExtents, filter, polygon, found)) continue;
        const float distance = Math::SqrMagnitude(found - point);
        // Squared distances order the same way without a root; on a tie the entry added earlier
        // wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {tile, polygon, found};
        }
    }
    return best;
}

// The search box reaches beyond the radius at its corners, up to 1.73 for a distance of 1, so the
// true distance is checked afterwards. A negative distance finds nothing.
NavMeshLocation NavMeshWorld::Sample(Vector3 source, float maxDistance, int areaMask) const {
    if (maxDistance < 0.0f) return {};
    const NavMeshLocation location = Locate(source, Vector3{maxDistance}, areaMask);
    if (!location || Math::Distance(location.Point, source) > maxDistance) return {};
    return location;
}

bool NavMeshWorld::SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) const {
    const NavMeshLocation location = Sample(source, maxDistance, areaMask);
    // On failure the caller's hit keeps its value.
    if (location) hit = location.Point;
    return static_cast<bool>(location);
}

// Two meshes with polygons give null even at equal heights.
const NavMeshTile* NavMeshWorld::LevelMesh() const {
    const NavMeshTile* only = nullptr;
    for (const Entry& entry : _world) {
        if (entry.Data->IsEmpty()) continue;
        if (only) return nullptr;
        only = entry.Data->_tile.get();
    }
    // Tests whether a height exists, so ground level at 0 counts.
    return only && only->LevelHeight() ? only : nullptr;
}

bool NavMeshWorld::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const {
    const NavMeshLocation start = Locate(source, PATH_SEARCH_EXTENTS, areaMask);
    if (!start) {
        path.ClearCorners();
        return false;
    }
    return CalculatePath(start, target, areaMask, path);
}

// The start must be a found location, since its Tile is used unchecked. The target is looked up on
// that same mesh, so ground on another mesh is not reached.
bool NavMeshWorld::CalculatePath(const NavMeshLocation& start, Vector3 target, int areaMask, NavMeshPath& path) const {
    // Cleared first, so each early return below leaves no corners and PathInvalid.
    path.ClearCorners();
    const dtNavMeshQuery& query = start.Tile->Query();
    const dtQueryFilter& filter = FilterFor(areaMask);
    dtPolyRef endPolygon = 0;
    Vector3 endPoint;
    if (!FindNearest(query, target, PATH_SEARCH_EXTENTS, filter, endPolygon, endPoint)) return false;
    // Points into endPoint, which a partial path overwrites below.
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
    // Falls short either when Detour says the end is out of reach or when the corridor was cut
    // before the end polygon.
    const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polygons[polygonCount - 1] != endPolygon;
    if (partial) {
        // Head for the closest point of the last polygon reached.
        query.closestPointOnPoly(polygons[polygonCount - 1], end, end, nullptr);
    }

    float corners[NavMeshPath::MAX_CORNERS * 3];
    int cornerCount = 0;
    // Reduces the corridor to the points where the walk turns, with the end moved if the path is
    // partial.
    if (dtStatusFailed(query.findStraightPath(&start.Point.x, end, polygons, polygonCount, corners, nullptr, nullptr,
                                              &cornerCount, NavMeshPath::MAX_CORNERS)) ||
        cornerCount == 0)
        return false;
    // Coordinates are packed in threes: corner 2 is at 6, 7 and 8.
    for (int i = 0; i < cornerCount; ++i)
        path._corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    // A partial path returns true as well, so the status is what tells a caller whether the target
    // is reached.
    path._status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace engine
