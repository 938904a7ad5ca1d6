/*
 * Treats a capsule as all points within a radius of a segment, which reduces its queries to
 * distances from that segment. WorldShapeAt computes the segment and radius from a placement;
 * CacheWorldShape keeps them in _world for the Cached queries, while BoundsAt computes its own.
 * The setters and ReadEditorData only change local values and mark the shape, so _world stays old
 * until it is cached again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneAssembler.h"
#include "engine/physics/Intersection.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
    _center = center;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    MarkShapeChanged();
}

void CapsuleCollider::ReadEditorData(const ComponentReader& reader) {
    ReadVector(reader, "center", _center);
    reader.Value("radius", _radius, AtLeast(0.0f));
    reader.Value("height", _height, AtLeast(0.0f));
    ReadEnabled(reader);
    MarkShapeChanged();
}

CapsuleCollider::WorldCapsule CapsuleCollider::WorldShapeAt(const Placement& placement) const {
    const Vector3 scale = glm::abs(placement.Scale);
    // Negative values can come in through the setters and count as zero here. Radius 0.5 and
    // height 2 at scale (2, 1, 1) give radius 1 and half-segment 1 - 1 = 0, so both ends fall on
    // the center.
    const float radius = std::max(_radius, 0.0f) * std::max(scale.x, scale.z);
    // A height below the diameter leaves a ball.
    const float halfSegment = std::max(std::max(_height, 0.0f) * scale.y * 0.5f - radius, 0.0f);
    const Vector3 center = placement.Apply(_center);
    const Vector3 axis = placement.Rotation * Vectors::Up;
    return {center - axis * halfSegment, center + axis * halfSegment, radius};
}

void CapsuleCollider::CacheWorldShape(const Placement& placement) { _world = WorldShapeAt(placement); }

Bounds CapsuleCollider::BoundsAt(const Placement& placement) const { return BoundsOf(WorldShapeAt(placement)); }

Bounds CapsuleCollider::BoundsOf(const WorldCapsule& capsule) {
    const Vector3 reach{capsule.Radius};
    return {glm::min(capsule.A, capsule.B) - reach, glm::max(capsule.A, capsule.B) + reach};
}

bool CapsuleCollider::CachedOverlapsSphere(Vector3 center, float radius) const {
    const Vector3 offset = center - Intersection::ClosestPointOnSegment(center, _world.A, _world.B);
    const float reach = radius + _world.Radius;
    return glm::dot(offset, offset) <= reach * reach;
}

bool CapsuleCollider::CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    const float r = _world.Radius;
    const Vector3 fromAxis = origin - Intersection::ClosestPointOnSegment(origin, _world.A, _world.B);
    // The comparison is strict, so an origin exactly on the surface goes on to the tests below.
    if (glm::dot(fromAxis, fromAxis) < r * r) return false;

    float best = maxDistance;
    bool found = false;
    Vector3 normalFrom{0.0f};  // the point on the axis the normal points away from

    // The side: a cylinder around the segment, entered between the two ends.
    const Vector3 ab = _world.B - _world.A;
    const float length = Math::Magnitude(ab);
    if (length > 0.0f) {
        const Vector3 axis = ab / length;
        const Vector3 m = origin - _world.A;
        // Dropping the parts along the axis leaves a ray against a circle in the plane: a*t*t +
        // 2*b*t + c = 0.
        const Vector3 dPerp = direction - axis * glm::dot(direction, axis);
        const Vector3 mPerp = m - axis * glm::dot(m, axis);
        const float a = glm::dot(dPerp, dPerp);
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - r * r;
        const float discriminant = b * b - a * c;
        // With a at zero the ray runs along the axis and can enter through a cap only; the test
        // also guards the division.
        if (a > 0.0f && discriminant >= 0.0f) {
            // The smaller root is where the ray enters the cylinder, the larger where it leaves.
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float along = glm::dot(m + direction * t, axis);
            // The quadratic describes an endless cylinder, so an entry beyond either end is
            // dropped and left to the caps.
            if (t >= 0.0f && t <= best && along >= 0.0f && along <= length) {
                best = t;
                found = true;
                normalFrom = _world.A + axis * along;
            }
        }
    }
    // The caps.
    for (const Vector3 end : {_world.A, _world.B}) {
        float t = 0.0f;
        // Passing best limits the caps to entries no farther than the side's. On a tie the earlier
        // hit stays, as when both ends coincide.
        if (Intersection::RaySphere(origin, direction, end, r, best, t) && (!found || t < best)) {
            best = t;
            found = true;
            normalFrom = end;
        }
    }
    if (!found) return false;
    hit.Point = origin + direction * best;
    hit.Normal = Math::Normalize(hit.Point - normalFrom);
    hit.Distance = best;
    return true;
}

}  // namespace engine
