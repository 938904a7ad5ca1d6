/*
 * Holds the collision math for spheres, capsules and boxes, and the template that puts a collider
 * around it. Each shape supplies the same set of overloaded functions: read the authored fields,
 * turn them and a placement into a world-space form, then answer bounds, sphere overlaps and rays
 * from that form. The template picks the overloads by the type of its shape. Rays and overlaps
 * work on the cached world form, so it has to be filled for the current placement before they are
 * asked; bounds are worked out from the placement passed in and leave the cache alone.
 */
#include "engine/physics/ShapeCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneAssembler.h"
#include "engine/physics/Intersection.h"
#include "engine/resources/VectorField.h"

namespace engine {
namespace {

using Placement = Collider::Placement;

void ReadCenter(const ComponentReader& reader, Vector3& center) {
    center = ReadVector3(reader.Fields(), "center", center);
}

// A hit at `distance` along the ray, on a surface that faces away from `inside`.
bool HitAwayFrom(Vector3 inside, Vector3 origin, Vector3 direction, float distance, RaycastHit& hit) {
    // The distance counts in lengths of the direction, so it is a true distance only for a unit
    // direction.
    hit.Point = origin + direction * distance;
    hit.Normal = Math::Normalize(hit.Point - inside);
    hit.Distance = distance;
    return true;
}

// The sphere.

void Read(SphereShape& sphere, const ComponentReader& reader) {
    ReadCenter(reader, sphere.Center);
    reader.Value("radius", sphere.Radius, AtLeast(0.0f));
}

SphereShape::World WorldOf(const SphereShape& sphere, const Placement& placement) {
    const Vector3 scale = glm::abs(placement.Scale);
    // A ball stays a ball under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    return {placement.Apply(sphere.Center), std::max(sphere.Radius, 0.0f) * std::max({scale.x, scale.y, scale.z})};
}

Bounds BoundsOf(const SphereShape::World& sphere) {
    return Bounds::FromCenterExtents(sphere.Center, Vector3{sphere.Radius});
}

// Touching counts as overlapping, for every shape.
bool OverlapsSphere(const SphereShape::World& sphere, Vector3 center, float radius) {
    const Vector3 offset = center - sphere.Center;
    const float reach = radius + sphere.Radius;
    // Comparing squares saves the root: radii 1 and 2 with centers 3 apart give 9 <= 9, a touch.
    return glm::dot(offset, offset) <= reach * reach;
}

// A ray that starts inside a shape does not hit it, for every shape.
bool Raycast(const SphereShape::World& sphere, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    float distance = 0.0f;
    if (!Intersection::RaySphere(origin, direction, sphere.Center, sphere.Radius, maxDistance, distance)) return false;
    return HitAwayFrom(sphere.Center, origin, direction, distance, hit);
}

// The capsule.

void Read(CapsuleShape& capsule, const ComponentReader& reader) {
    ReadCenter(reader, capsule.Center);
    reader.Value("radius", capsule.Radius, AtLeast(0.0f));
    reader.Value("height", capsule.Height, AtLeast(0.0f));
}

CapsuleShape::World WorldOf(const CapsuleShape& capsule, const Placement& placement) {
    const Vector3 scale = glm::abs(placement.Scale);
    // The height runs along local y, so only x and z widen the capsule. Radius 0.5 and height 2 at
    // scale (1, 2, 1) keep radius 0.5 and get a half segment of 2 * 2 * 0.5 - 0.5 = 1.5.
    const float radius = std::max(capsule.Radius, 0.0f) * std::max(scale.x, scale.z);
    // A height below the diameter leaves a ball.
    const float halfSegment = std::max(std::max(capsule.Height, 0.0f) * scale.y * 0.5f - radius, 0.0f);
    const Vector3 center = placement.Apply(capsule.Center);
    const Vector3 axis = placement.Rotation * Vectors::Up;
    return {center - axis * halfSegment, center + axis * halfSegment, radius};
}

Bounds BoundsOf(const CapsuleShape::World& capsule) {
    const Vector3 reach{capsule.Radius};
    return {glm::min(capsule.A, capsule.B) - reach, glm::max(capsule.A, capsule.B) + reach};
}

bool OverlapsSphere(const CapsuleShape::World& capsule, Vector3 center, float radius) {
    // The nearest point of the segment reduces the capsule to a ball around that point.
    const Vector3 offset = center - Intersection::ClosestPointOnSegment(center, capsule.A, capsule.B);
    const float reach = radius + capsule.Radius;
    return glm::dot(offset, offset) <= reach * reach;
}

bool Raycast(const CapsuleShape::World& capsule, Vector3 origin, Vector3 direction, float maxDistance,
             RaycastHit& hit) {
    const float r = capsule.Radius;
    const Vector3 fromAxis = origin - Intersection::ClosestPointOnSegment(origin, capsule.A, capsule.B);
    // Without this, a ray starting between the end balls could hit one of them from within: with
    // ends at heights 0 and 10, radius 1 and an origin at height 5, a ray going up would report
    // the upper ball at 4.
    if (glm::dot(fromAxis, fromAxis) < r * r) return false;

    float best = maxDistance;
    bool found = false;
    Vector3 normalFrom{0.0f};  // the point on the axis the normal points away from

    // The side: a cylinder around the segment, entered between the two ends.
    const Vector3 ab = capsule.B - capsule.A;
    const float length = Math::Magnitude(ab);
    if (length > 0.0f) {
        const Vector3 axis = ab / length;
        const Vector3 m = origin - capsule.A;
        // Dropping the parts along the axis leaves a ray against a circle, solved as a*t*t + 2*b*t
        // + c = 0; the halved b cancels the usual factors 4 and 2.
        const Vector3 dPerp = direction - axis * glm::dot(direction, axis);
        const Vector3 mPerp = m - axis * glm::dot(m, axis);
        const float a = glm::dot(dPerp, dPerp);
        const float b = glm::dot(mPerp, dPerp);
        const float c = glm::dot(mPerp, mPerp) - r * r;
        const float discriminant = b * b - a * c;
        // a is zero for a ray parallel to the axis, which can enter only through the caps.
        if (a > 0.0f && discriminant >= 0.0f) {
            // The smaller root is where the ray enters the endless cylinder; the check on `along`
            // then keeps only entries between the two ends.
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float along = glm::dot(m + direction * t, axis);
            if (t >= 0.0f && t <= best && along >= 0.0f && along <= length) {
                best = t;
                found = true;
                normalFrom = capsule.A + axis * along;
            }
        }
    }
    // The caps.
    for (const Vector3 end : {capsule.A, capsule.B}) {
        float t = 0.0f;
        // Passing `best` as the range lets a cap replace the side only when it is nearer. The half
        // of a ball buried in the cylinder needs no check, since a ray from outside enters the
        // capsule elsewhere first.
        if (Intersection::RaySphere(origin, direction, end, r, best, t) && (!found || t < best)) {
            best = t;
            found = true;
            normalFrom = end;
        }
    }
    return found && HitAwayFrom(normalFrom, origin, direction, best, hit);
}

// The box.

void Read(BoxShape& box, const ComponentReader& reader) {
    ReadCenter(reader, box.Center);
    box.Size = ReadVector3(reader.Fields(), "size", box.Size, AtLeast(0.0f));
}

BoxShape::World WorldOf(const BoxShape& box, const Placement& placement) {
    // The conjugate is the inverse only for a unit quaternion, and the tests rely on it to go into
    // the box's frame.
    const Quaternion rotation = glm::normalize(placement.Rotation);
    return {placement.Apply(box.Center), rotation, glm::conjugate(rotation),
            glm::abs(box.Size) * glm::abs(placement.Scale) * 0.5f};
}

Bounds BoundsOf(const BoxShape::World& box) {
    const glm::mat3 axes = glm::mat3_cast(box.Rotation);
    // Each world axis gathers the reach of all three turned half-edges.
    Vector3 extents{0.0f};
    // For half-edges of 1 turned 45 degrees about y, x gathers 0.707 + 0.707, about 1.414. The
    // absolute values keep opposite signs from cancelling.
    for (int column = 0; column < 3; ++column) extents += glm::abs(axes[column]) * box.HalfSize[column];
    return Bounds::FromCenterExtents(box.Center, extents);
}

bool OverlapsSphere(const BoxShape::World& box, Vector3 center, float radius) {
    const Vector3 local = box.InverseRotation * (center - box.Center);
    // The clamp finds the box's nearest point; for a center inside, the offset is zero and even
    // radius 0 overlaps.
    const Vector3 offset = local - glm::clamp(local, -box.HalfSize, box.HalfSize);
    return glm::dot(offset, offset) <= radius * radius;
}

bool Raycast(const BoxShape::World& box, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) {
    const Vector3 o = box.InverseRotation * (origin - box.Center);
    const Vector3 d = box.InverseRotation * direction;
    const Vector3 h = box.HalfSize;
    // The ray is inside the box while it is between all three pairs of faces: from the latest
    // entry, `near`, to the earliest exit, `far`.
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it must already lie between them;
        // dividing by zero here could yield NaN.
        if (d[axis] == 0.0f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        // From x = -5 along +x with half size 1, the faces are crossed at 4 and 6.
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // On a tie, as at an exact edge, the earlier axis keeps the normal.
        if (t0 > near) {
            near = t0;
            entryAxis = axis;
        }
        far = std::min(far, t1);
    }
    // An origin inside (near < 0), a box behind, beyond reach or missed is no hit.
    if (entryAxis < 0 || near > far || near < 0.0f || near > maxDistance) return false;
    Vector3 localNormal{0.0f};
    // The entered face looks against the ray: going along +x gives the normal -x.
    localNormal[entryAxis] = d[entryAxis] > 0.0f ? -1.0f : 1.0f;
    // Rotation keeps lengths, so the distance found in the box's frame holds along the world ray
    // too.
    hit.Point = origin + direction * near;
    hit.Normal = box.Rotation * localNormal;
    hit.Distance = near;
    return true;
}

}  // namespace

template <typename TShape>
void ShapeCollider<TShape>::ReadEditorData(const ComponentReader& reader) {
    Read(_shape, reader);
    ReadEnabled(reader);
    // The fields just read leave the cached world form and earlier bounds out of date.
    MarkShapeChanged();
}

template <typename TShape>
void ShapeCollider<TShape>::CacheWorldShape(const Placement& placement) {
    // The cached queries below read this and do not check that it is current.
    _world = WorldOf(_shape, placement);
}

template <typename TShape>
Bounds ShapeCollider<TShape>::BoundsAt(const Placement& placement) const {
    // Uses a temporary world form, so asking for bounds does not disturb the cached one.
    return BoundsOf(WorldOf(_shape, placement));
}

template <typename TShape>
bool ShapeCollider<TShape>::CachedOverlapsSphere(Vector3 center, float radius) const {
    return OverlapsSphere(_world, center, radius);
}

template <typename TShape>
bool ShapeCollider<TShape>::CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    return Raycast(_world, origin, direction, maxDistance, hit);
}

// The template's members are defined only in this source, so a shape must be instantiated here for
// other sources to link against it.
template class ShapeCollider<SphereShape>;
template class ShapeCollider<CapsuleShape>;
template class ShapeCollider<BoxShape>;

}  // namespace engine
