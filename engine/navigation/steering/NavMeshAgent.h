#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/navigation/steering/NavMeshCrowd.h"
#include "engine/navigation/world/NavMeshPath.h"

class dtNavMeshQuery;

namespace engine {

class ComponentReader;
class NavMeshSteering;
class NavMeshTile;
class NavMeshWorld;

// Moves its object over the navigation world at the late step of every frame, along the path
// to its destination or with the velocity it was given. It stands on the mesh surface: when it
// is switched on, warped, or moved by something else, it goes to the nearest point of the mesh
// within PLACEMENT_DISTANCE, and it keeps to the surface's height as it slides along it. With
// no mesh that near it moves freely, straight to its destination. It keeps out of the other
// agents by its radius and height, as its avoidance priority says (see NavMeshCrowd), and so
// never leaves the mesh for them.
// A velocity set during a frame is the one it moves with in that frame; after that it
// accelerates towards its path, or brakes to a halt when it has none.
class NavMeshAgent final : public Component {
    friend class NavMeshSteering;

public:
    NavMeshAgent() = default;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // Degrees per second; 0 never turns the object.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    // Slows down on the last stretch so as to stop at the destination.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool autoBraking) { _autoBraking = autoBraking; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int AreaMask() const { return _areaMask; }
    void SetAreaMask(int mask) { _areaMask = mask; }
    // 0 is the most important: an agent gives way to those of its own or a lower number and
    // walks through those of a higher one, which give way to it.
    int AvoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int priority);

    // Whether the agent turns its object towards where it moves.
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    // Whether the object's up axis follows the mesh; the meshes built here are level ground,
    // so the agent keeps its object upright either way.
    bool UpdateUpAxis() const { return _updateUpAxis; }
    void SetUpdateUpAxis(bool update) { _updateUpAxis = update; }

    // World units per second; zero while the agent is switched off.
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity);

    Vector3 Destination() const { return _destination; }
    // Plans a path at once; false when the agent is switched off or no way there is found.
    bool SetDestination(Vector3 target);
    bool HasPath() const { return _hasPath; }
    const NavMeshPath& Path() const { return _path; }
    void ResetPath();
    // Along the rest of the path; 0 without one.
    float RemainingDistance() const;

    // As many as a polygon of the mesh has.
    static constexpr int MOST_POLYGON_VERTICES = 6;
    // How far above, below or beside the mesh the agent may be put and still find its place on it.
    static constexpr float PLACEMENT_DISTANCE = 4.0f;

    bool IsOnNavMesh() const;
    // Moves the object there at once, onto the mesh if there is one near, dropping the path;
    // true when it stands on a mesh.
    bool Warp(Vector3 position);

    // Moves by one frame of dt seconds, out of the crowd's other agents, by the contact of its
    // slot; the steering calls it.
    void Step(float dt, const NavMeshCrowd& crowd, int slot);
    // The cylinder it fills where it stands now.
    NavMeshCrowd::Body CrowdBody() const;
    // While it is switched off and its object moves by itself: the part of the move that keeps
    // it out of the agents and of other such objects, as they stood after the last late step,
    // where it stands in the next one for the agents to keep out of it.
    Vector3 ClearMove(Vector3 move);
    // While it is switched off and its object walks by itself: the height of what
    // NavMesh::SamplePosition finds over every area within the distance of the point, false
    // where it finds nothing. Over level ground the polygon last looked at answers at once.
    bool GroundHeight(Vector3 point, float maxDistance, float& height);

    void ReadEditorData(const ComponentReader& reader);
    // Asks for the memory that its step reads, ahead of it.
    void PrefetchStep() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Tells the crowd of a new radius, height or priority.
    void Reshape();
    void Locate() const;
    bool Located() const;
    void StandOnMesh();
    // Moves from the position towards next over the surface, next becoming where it stops;
    // true when that is a surface point of the polygon reached.
    bool MoveAlongSurface(const dtNavMeshQuery& query, Vector3 position, Vector3& next);
    // Puts the point where the mesh has it, or back where the agent stands when it has none;
    // true when it stands on the surface there.
    bool PlaceAt(Vector3& next);
    // Whether the point lies over the polygon last looked at, near enough to the level ground
    // for the search to find the ground's height.
    bool OverKnownPolygon(const NavMeshTile& levelMesh, Vector3 point, float maxDistance) const;
    // Keeps the polygon's outline and level height, if it has one; false for no polygon.
    bool Know(const dtNavMeshQuery& query, std::uint64_t polygon);
    // Puts the point at the surface's height over the polygon; false when it is not over it.
    // `inside` tells that the point is known to lie over it.
    bool SurfaceHeight(const dtNavMeshQuery& query, std::uint64_t polygon, float* point, bool inside);
    // Along its path or with its velocity, and out of the crowd's other agents.
    void Move(float dt, const NavMeshCrowd& crowd, int slot);
    // Over the surface from the position to the next point, or freely where there is none.
    void MoveTo(Vector3 position, Vector3 next);
    bool CalculatePath(Vector3 position, Vector3 target);
    void ToCorner(int corner);
    void Steer(Vector3 position, float dt);
    void Turn(float dt);

    // What every frame's step reads comes first, so that it fills few cache lines.
    Vector3 _velocity{0.0f};
    Vector3 _cornerPoint{0.0f};  // the corner headed for, kept out of the path's memory
    int _corner = 0;
    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    bool _updateRotation = true;
    bool _velocitySet = false;
    bool _hasPath = false;
    // The placed position is the surface point of the polygon: the next move starts from it as it is.
    bool _onSurface = false;
    const NavMeshWorld* _world = nullptr;
    // Where the agent was last found on the world, valid for the position seen and the world
    // version seen, which is kept with the cold fields.
    mutable const NavMeshTile* _tile = nullptr;
    mutable std::uint64_t _polygon = 0;
    // Where the agent last looked for its place on the mesh, for the world version seen then.
    std::uint64_t _placedWorldVersion = 0;
    Vector3 _placedPosition{0.0f};
    mutable Vector3 _seenPosition{0.0f};
    // The polygon last looked at, for the world version seen then: most frames move within the
    // polygon of the last one, so its outline and, on level ground, its height are kept.
    std::uint64_t _knownPolygon = 0;
    std::uint64_t _knownWorldVersion = 0;
    std::optional<float> _levelHeight;
    int _outlineCount = 0;
    float _outline[MOST_POLYGON_VERTICES * 3];
    NavMeshPath _path;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _areaMask = -1;
    int _avoidancePriority = 50;
    bool _updateUpAxis = true;
    Vector3 _destination{0.0f};
    NavMeshSteering* _steering = nullptr;
    int _slot = -1;  // in the steering's agents and crowd, while it is switched on
    mutable std::uint64_t _seenWorldVersion = 0;
};

}  // namespace engine
