#include "engine/navigation/steering/NavMeshAgent.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/navigation/steering/NavMeshSteering.h"
#include "engine/navigation/world/NavMeshFilter.h"
#include "engine/navigation/world/NavMeshTile.h"
#include "engine/navigation/world/NavMeshWorld.h"

namespace engine {
namespace {

constexpr float ARRIVAL_DISTANCE = 1e-3f;
constexpr float TURN_SPEED_EPSILON = 1e-3f;
constexpr int MAX_VISITED = 16;
// How much farther than asked a move over the surface may end, squared, for the rounding.
constexpr float MOVE_SLACK = 1e-6f;
constexpr int EVERY_AREA = -1;
static_assert(NavMeshAgent::MOST_POLYGON_VERTICES == DT_VERTS_PER_POLYGON);

Vector3 Flat(Vector3 v) { return Vector3{v.x, 0.0f, v.z}; }

}  // namespace

void NavMeshAgent::OnEnable() {
    _steering = &NavMeshSteering::Running();
    _world = &_steering->World();
    _steering->Add(*this);
    _seenWorldVersion = 0;
    _placedWorldVersion = 0;
    StandOnMesh();
}

void NavMeshAgent::OnDisable() {
    if (_steering) _steering->Remove(*this);
    ResetPath();
    _velocity = Vectors::Zero;
    _velocitySet = false;
    _tile = nullptr;
    _polygon = 0;
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    _velocitySet = true;
}

bool NavMeshAgent::Located() const {
    return _world && _seenWorldVersion == _world->WorldVersion() && _seenPosition == GetTransform().Position();
}

void NavMeshAgent::Locate() const {
    if (Located()) return;
    const Vector3 position = GetTransform().Position();
    const NavMeshLocation location = _world->Locate(position, Vector3{_radius, _height * 0.5f, _radius}, _areaMask);
    _tile = location.Tile;
    _polygon = location.Polygon;
    _seenWorldVersion = _world->WorldVersion();
    _seenPosition = position;
}

void NavMeshAgent::StandOnMesh() {
    Transform& transform = GetTransform();
    const Vector3 position = transform.Position();
    if (_placedWorldVersion == _world->WorldVersion() && _placedPosition == position) return;
    const NavMeshLocation location = _world->Locate(position, Vector3{PLACEMENT_DISTANCE}, _areaMask);
    if (location) transform.SetPosition(location.Point);
    _onSurface = static_cast<bool>(location);
    _tile = location.Tile;
    _polygon = location.Polygon;
    _seenWorldVersion = _placedWorldVersion = _world->WorldVersion();
    _seenPosition = _placedPosition = transform.Position();
}

bool NavMeshAgent::IsOnNavMesh() const {
    if (!IsActiveAndEnabled() || !_world) return false;
    Locate();
    return _tile != nullptr;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    _destination = target;
    if (!IsActiveAndEnabled() || !_world) return false;
    const Vector3 position = GetTransform().Position();
    if (CalculatePath(position, target)) {
        _hasPath = true;
    } else if (!IsOnNavMesh()) {
        // Off every mesh there is nothing to plan on; the agent heads straight there.
        _path._corners.clear();
        _path._corners.push_back(position);
        _path._corners.push_back(target);
        _path._status = NavMeshPathStatus::PathPartial;
        _hasPath = true;
    } else {
        ResetPath();
        return false;
    }
    ToCorner(0);
    return true;
}

// Standing on the surface of a polygon it knows, the agent starts there: most agents plan
// again every few frames, and a search for where they stand would find the same.
bool NavMeshAgent::CalculatePath(Vector3 position, Vector3 target) {
    if (_onSurface && _tile && Located())
        return _world->CalculatePath(NavMeshLocation{_tile, _polygon, position}, target, _areaMask, _path);
    return _world->CalculatePath(position, target, _areaMask, _path);
}

void NavMeshAgent::ToCorner(int corner) {
    _corner = corner;
    const auto& corners = _path.Corners();
    if (static_cast<std::size_t>(corner) < corners.size()) _cornerPoint = corners[static_cast<std::size_t>(corner)];
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _corner = 0;
    _path.ClearCorners();
}

float NavMeshAgent::RemainingDistance() const {
    if (!_hasPath) return 0.0f;
    const auto& corners = _path.Corners();
    const auto at = static_cast<std::size_t>(_corner);
    if (at >= corners.size()) return 0.0f;
    float distance = Math::Distance(GetTransform().Position(), corners[at]);
    for (std::size_t i = at + 1; i < corners.size(); ++i) distance += Math::Distance(corners[i - 1], corners[i]);
    return distance;
}

bool NavMeshAgent::Warp(Vector3 position) {
    GetTransform().SetPosition(position);
    ResetPath();
    _velocity = Vectors::Zero;
    _velocitySet = false;
    if (IsActiveAndEnabled() && _world) StandOnMesh();
    return IsOnNavMesh();
}

void NavMeshAgent::Steer(Vector3 position, float dt) {
    Vector3 desired{0.0f};
    if (_hasPath) {
        const int count = static_cast<int>(_path.Corners().size());
        Vector3 toCorner = Flat(_cornerPoint - position);
        float distance = Math::Magnitude(toCorner);
        while (_corner < count && distance <= ARRIVAL_DISTANCE) {
            ToCorner(_corner + 1);
            toCorner = Flat(_cornerPoint - position);
            distance = Math::Magnitude(toCorner);
        }
        const bool last = _corner == count - 1;
        if (_corner >= count || (last && distance <= _stoppingDistance)) {
            ResetPath();
            _velocity = Vectors::Zero;
            return;
        }
        float speed = _speed;
        if (last && _autoBraking)
            speed = std::min(speed, std::sqrt(2.0f * _acceleration * (distance - _stoppingDistance)));
        desired = toCorner * (speed / distance);
    }
    _velocity = Math::MoveTowards(_velocity, desired, _acceleration * dt);
}

void NavMeshAgent::Turn(float dt) {
    if (!_updateRotation || _angularSpeed <= 0.0f) return;
    const Vector3 heading = Flat(_velocity);
    if (Math::Magnitude(heading) <= TURN_SPEED_EPSILON) return;
    Transform& transform = GetTransform();
    transform.SetRotation(Math::RotateTowards(transform.Rotation(), Math::LookRotation(heading), _angularSpeed * dt));
}

NavMeshCrowd::Body NavMeshAgent::CrowdBody() const {
    return {GetTransform().Position(), _radius, _height, _avoidancePriority};
}

void NavMeshAgent::Step(float dt, const NavMeshCrowd& crowd, int slot) {
    if (dt > 0.0f) Move(dt, crowd, slot);
}

void NavMeshAgent::PrefetchStep() const {
    constexpr std::ptrdiff_t LINE = 64;
    const auto* first = reinterpret_cast<const char*>(this);
    const auto* last = reinterpret_cast<const char*>(&_path + 1) - 1;
    for (const char* line = first; line < last; line += LINE) __builtin_prefetch(line);
    __builtin_prefetch(last);
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

void NavMeshAgent::SetHeight(float height) {
    _height = height;
    Reshape();
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    _avoidancePriority = priority;
    Reshape();
}

void NavMeshAgent::Reshape() {
    if (_steering && IsActiveAndEnabled()) _steering->Reshape(*this);
}

Vector3 NavMeshAgent::ClearMove(Vector3 move) {
    NavMeshCrowd& crowd = NavMeshSteering::Running().Crowd();
    NavMeshCrowd::Body body = CrowdBody();
    const NavMeshCrowd::Contact contact = crowd.ContactAt(GetTransform(), body);
    contact.GiveWay(move);
    move += contact.Push();
    body.Position += move;
    crowd.Pass(GetTransform(), body);
    return move;
}

bool NavMeshAgent::GroundHeight(Vector3 point, float maxDistance, float& height) {
    _world = &NavMeshSteering::Running().World();
    const NavMeshTile* levelMesh = _world->LevelMesh();
    if (levelMesh && OverKnownPolygon(*levelMesh, point, maxDistance)) {
        height = *levelMesh->LevelHeight();
        return true;
    }
    const NavMeshLocation location = _world->Sample(point, maxDistance, EVERY_AREA);
    if (!location) return false;
    height = location.Point.y;
    if (levelMesh) Know(location.Tile->Query(), location.Polygon);
    return true;
}

// The search takes the polygon nearest by its measure: for one under the point, the rise above
// it less the climb; for any other, the distance. Where every polygon lies level at one height,
// none is nearer than one under the point, and whichever it takes it finds at that height, the
// rise away: so within the distance. Half the distance leaves room for a point on an edge, where
// the search may find the edge beside it. The known polygon is of the level mesh, the world's
// only one, and it passes every filter, as a search found it with one.
bool NavMeshAgent::OverKnownPolygon(const NavMeshTile& levelMesh, Vector3 point, float maxDistance) const {
    if (_knownWorldVersion != _world->WorldVersion() || _outlineCount == 0) return false;
    return std::abs(point.y - *levelMesh.LevelHeight()) < 0.5f * maxDistance &&
           dtPointInPolygon(&point.x, _outline, _outlineCount);
}

void NavMeshAgent::Move(float dt, const NavMeshCrowd& crowd, int slot) {
    StandOnMesh();
    const Vector3 position = GetTransform().Position();
    if (_velocitySet)
        _velocitySet = false;
    else
        Steer(position, dt);
    const NavMeshCrowd::Contact& contact = crowd.ContactOf(slot);
    contact.GiveWay(_velocity);
    const Vector3 push = contact.Push();
    if (_velocity == Vectors::Zero && push == Vectors::Zero) return;
    Turn(dt);

    Vector3 move = _velocity * dt;
    if (_hasPath && _corner < static_cast<int>(_path.Corners().size())) {
        // Never past the corner: the next frame turns towards the following one.
        const Vector3 toCorner = Flat(_cornerPoint - position);
        if (Math::Magnitude(Flat(move)) >= Math::Magnitude(toCorner)) move = Vector3{toCorner.x, move.y, toCorner.z};
    }
    MoveTo(position, position + move + push);
}

void NavMeshAgent::MoveTo(Vector3 position, Vector3 next) {
    bool onSurface = false;
    if (_tile) {
        const dtNavMeshQuery& query = _tile->Query();
        const auto polygon = static_cast<dtPolyRef>(_polygon);
        float end[3] = {next.x, next.y, next.z};
        if (Know(query, polygon) && dtPointInPolygon(end, _outline, _outlineCount)) {
            // The move along the surface would stop in its first polygon, at the end point itself.
            onSurface = SurfaceHeight(query, polygon, end, true);
            next = Vector3{end[0], end[1], end[2]};
        } else {
            onSurface = MoveAlongSurface(query, position, next);
        }
    }
    _onSurface = onSurface;
    Transform& transform = GetTransform();
    transform.SetPosition(next);
    // The polygon found by the move stays valid for where the agent now stands; off the mesh
    // it looks again from where the free move took it.
    if (_tile)
        _seenPosition = _placedPosition = transform.Position();
    else
        StandOnMesh();
}

bool NavMeshAgent::MoveAlongSurface(const dtNavMeshQuery& query, Vector3 position, Vector3& next) {
    const auto polygon = static_cast<dtPolyRef>(_polygon);
    // Where the last move or placement left the agent is already its polygon's surface point.
    float start[3] = {position.x, position.y, position.z};
    if (!_onSurface) query.closestPointOnPoly(polygon, &position.x, start, nullptr);
    float end[3] = {next.x, next.y, next.z};
    float result[3];
    dtPolyRef visited[MAX_VISITED];
    int visitedCount = 0;
    if (dtStatusFailed(query.moveAlongSurface(polygon, start, end, &FilterFor(_areaMask), result, visited,
                                              &visitedCount, MAX_VISITED)) ||
        visitedCount == 0)
        return false;
    // From a point on the very edge of its polygon Detour may slide along that polygon far
    // beyond the move; the end's own place on the mesh serves then.
    if (dtVdist2DSqr(result, start) > dtVdist2DSqr(end, start) + MOVE_SLACK) return PlaceAt(next);
    const dtPolyRef reached = visited[visitedCount - 1];
    const bool onSurface = SurfaceHeight(query, reached, result, false);
    next = Vector3{result[0], result[1], result[2]};
    _polygon = reached;
    return onSurface;
}

bool NavMeshAgent::PlaceAt(Vector3& next) {
    const NavMeshLocation location = _world->Locate(next, Vector3{_radius, _height * 0.5f, _radius}, _areaMask);
    if (!location) {
        next = GetTransform().Position();
        return _onSurface;
    }
    next = location.Point;
    _polygon = location.Polygon;
    return true;
}

bool NavMeshAgent::Know(const dtNavMeshQuery& query, std::uint64_t polygon) {
    if (polygon == _knownPolygon && _world->WorldVersion() == _knownWorldVersion) return _outlineCount > 0;
    _knownPolygon = polygon;
    _knownWorldVersion = _world->WorldVersion();
    _levelHeight.reset();
    _outlineCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(query.getAttachedNavMesh()->getTileAndPolyByRef(static_cast<dtPolyRef>(polygon), &tile, &poly)))
        return false;
    _levelHeight = NavMeshTile::LevelHeightOf(*tile, *poly);
    for (int i = 0; i < poly->vertCount; ++i)
        for (int k = 0; k < 3; ++k) _outline[i * 3 + k] = tile->verts[poly->verts[i] * 3 + k];
    _outlineCount = poly->vertCount;
    return true;
}

bool NavMeshAgent::SurfaceHeight(const dtNavMeshQuery& query, std::uint64_t polygon, float* point, bool inside) {
    if (!Know(query, polygon)) return false;
    if (_levelHeight) {
        if (!inside && !dtPointInPolygon(point, _outline, _outlineCount)) return false;
        point[1] = *_levelHeight;
        return true;
    }
    float height = point[1];
    if (dtStatusFailed(query.getPolyHeight(static_cast<dtPolyRef>(polygon), point, &height))) return false;
    point[1] = height;
    return true;
}

void NavMeshAgent::ReadEditorData(const ComponentReader& reader) {
    reader.Value("speed", _speed, AtLeast(0.0f));
    reader.Value("angularSpeed", _angularSpeed, AtLeast(0.0f));
    reader.Value("acceleration", _acceleration, AtLeast(0.0f));
    reader.Value("stoppingDistance", _stoppingDistance, AtLeast(0.0f));
    reader.Value("autoBraking", _autoBraking);
    reader.Value("radius", _radius, AtLeast(0.0f));
    reader.Value("height", _height, AtLeast(0.0f));
    reader.Value("areaMask", _areaMask);
    reader.Value("avoidancePriority", _avoidancePriority);
    reader.Value("updateRotation", _updateRotation);
    reader.Value("updateUpAxis", _updateUpAxis);
}

}  // namespace engine
