/*
 * Keeps a ball in the object's own space and tests its world form against spheres and rays.
 * Changes to the center or radius only mark the shape changed; WorldShapeAt then derives the world
 * ball from a placement, either to be cached for the two queries or to be boxed for the bounds.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneAssembler.h"
#include "engine/physics/Intersection.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    MarkShapeChanged();
}

void SphereCollider::ReadEditorData(const ComponentReader& reader) {
    ReadVector(reader, "center", _center);
    reader.Value("radius", _radius, AtLeast(0.0f));
    ReadEnabled(reader);
    MarkShapeChanged();
}

// Absolute scales keep a mirrored axis from giving a negative radius: radius 0.5 under scale (1,
// -3, 2) becomes 1.5. A negative local radius counts as 0.
SphereCollider::WorldSphere SphereCollider::WorldShapeAt(const Placement& placement) const {
    const Vector3 scale = glm::abs(placement.Scale);
    return {placement.Apply(_center), std::max(_radius, 0.0f) * std::max({scale.x, scale.y, scale.z})};
}

void SphereCollider::CacheWorldShape(const Placement& placement) { _world = WorldShapeAt(placement); }

Bounds SphereCollider::BoundsAt(const Placement& placement) const { return BoundsOf(WorldShapeAt(placement)); }

Bounds SphereCollider::BoundsOf(const WorldSphere& sphere) {
    return Bounds::FromCenterExtents(sphere.Center, Vector3{sphere.Radius});
}

// Compares squared lengths, which saves the square root; balls that just touch overlap.
bool SphereCollider::CachedOverlapsSphere(Vector3 center, float radius) const {
    const Vector3 offset = center - _world.Center;
    const float reach = radius + _world.Radius;
    return glm::dot(offset, offset) <= reach * reach;
}

// Leaves hit untouched on a miss.
bool SphereCollider::CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    float distance = 0.0f;
    if (!Intersection::RaySphere(origin, direction, _world.Center, _world.Radius, maxDistance, distance)) return false;
    hit.Point = origin + direction * distance;
    hit.Normal = Math::Normalize(hit.Point - _world.Center);
    hit.Distance = distance;
    return true;
}

}  // namespace engine
