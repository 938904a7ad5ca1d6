#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// Shape tests the colliders and the physics world share. Directions are unit length; touching
// counts as meeting.
class Intersection {
public:
    Intersection() = delete;

    static Vector3 ClosestPointOnSegment(Vector3 point, Vector3 a, Vector3 b);
    static float SqrDistanceToBounds(Vector3 point, const Bounds& bounds);

    // The distance at which a ray from outside the sphere enters it; false when it misses,
    // when it starts inside, or when the entry lies beyond maxDistance.
    static bool RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius, float maxDistance,
                          float& distance);

    // Whether a ray meets the box within maxDistance; an origin inside counts as a meeting at 0.
    static bool RayBounds(Vector3 origin, Vector3 direction, const Bounds& bounds, float maxDistance);
};

}  // namespace engine
