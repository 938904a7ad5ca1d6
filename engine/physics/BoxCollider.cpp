/*
 * Lays a box out in world space and answers sphere and ray queries against it. CacheWorldShape
 * stores the turned box in _world and both Cached queries read only that copy, so it has to run
 * after a change of shape or placement and before them. The queries turn their input into the
 * box's own frame, where the box is axis-aligned around the origin. BoundsAt works from a fresh
 * layout and leaves the cache as it was.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneAssembler.h"
#include "engine/resources/VectorField.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    MarkShapeChanged();
}

void BoxCollider::ReadEditorData(const ComponentReader& reader) {
    ReadVector(reader, "center", _center);
    _size = ReadVector3(reader.Fields(), "size", _size, AtLeast(0.0f));
    ReadEnabled(reader);
    MarkShapeChanged();
}

BoxCollider::WorldBox BoxCollider::WorldShapeAt(const Placement& placement) const {
    const Quaternion rotation = glm::normalize(placement.Rotation);
    // A size of 2 at scale -3 gives a half-size of 3; a negative half-size would swap the limits
    // of the clamp and slab tests.
    return {placement.Apply(_center), rotation, glm::conjugate(rotation),
            glm::abs(_size) * glm::abs(placement.Scale) * 0.5f};
}

void BoxCollider::CacheWorldShape(const Placement& placement) { _world = WorldShapeAt(placement); }

Bounds BoxCollider::BoundsAt(const Placement& placement) const { return BoundsOf(WorldShapeAt(placement)); }

Bounds BoxCollider::BoundsOf(const WorldBox& box) {
    const glm::mat3 axes = glm::mat3_cast(box.Rotation);
    // Each world axis gathers the reach of all three turned half-edges.
    Vector3 extents{0.0f};
    for (int column = 0; column < 3; ++column) extents += glm::abs(axes[column]) * box.HalfSize[column];
    return Bounds::FromCenterExtents(box.Center, extents);
}

bool BoxCollider::CachedOverlapsSphere(Vector3 center, float radius) const {
    const Vector3 local = _world.InverseRotation * (center - _world.Center);
    // The offset is zero for a center inside the box, so even a radius of 0 overlaps there.
    const Vector3 offset = local - glm::clamp(local, -_world.HalfSize, _world.HalfSize);
    return glm::dot(offset, offset) <= radius * radius;
}

bool BoxCollider::CachedRaycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    const Vector3 o = _world.InverseRotation * (origin - _world.Center);
    const Vector3 d = _world.InverseRotation * direction;
    const Vector3 h = _world.HalfSize;
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            // A ray parallel to these two faces never crosses them, so it must already run between
            // them; dividing by zero is avoided too.
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > near) {
            // The last pair of faces entered decides the hit: from x = -5 towards +x, half-size 1
            // gives t0 = 4 and t1 = 6.
            near = t0;
            entryAxis = axis;
        }
        far = std::min(far, t1);
    }
    // An origin inside (near < 0), a box behind, beyond reach or missed is no hit.
    if (entryAxis < 0 || near > far || near < 0.0f || near > maxDistance) return false;
    Vector3 localNormal{0.0f};
    localNormal[entryAxis] = d[entryAxis] > 0.0f ? -1.0f : 1.0f;
    hit.Point = origin + direction * near;
    hit.Normal = _world.Rotation * localNormal;
    hit.Distance = near;
    return true;
}

}  // namespace engine
