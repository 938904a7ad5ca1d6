/*
 * Stateless geometry tests behind the physics queries. The world rejects colliders cheaply by
 * their boxes, with SqrDistanceToBounds for spheres and RayBounds for rays, before it asks for an
 * exact shape test.
 */
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 Intersection::ClosestPointOnSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A segment of no length would divide by zero below; either end is the answer.
    if (lengthSquared <= 0.0f) return a;
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

float Intersection::SqrDistanceToBounds(Vector3 point, const Bounds& bounds) {
    const Vector3 closest = glm::clamp(point, bounds.Min, bounds.Max);
    const Vector3 offset = point - closest;
    return glm::dot(offset, offset);
}

bool Intersection::RaySphere(Vector3 origin, Vector3 direction, Vector3 center, float radius, float maxDistance,
                             float& distance) {
    // Solves t² + 2bt + c = 0 for the nearer root. From 5 units before the centre of a unit
    // sphere, c = 24, b = -5 and the discriminant is 1, so t = 4.
    const Vector3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c < 0.0f) return false;
    const float b = glm::dot(m, direction);
    if (b > 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    const float t = std::max(0.0f, -b - std::sqrt(discriminant));
    if (t > maxDistance) return false;
    distance = t;
    return true;
}

bool Intersection::RayBounds(Vector3 origin, Vector3 direction, const Bounds& bounds, float maxDistance) {
    float near = 0.0f;
    float far = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // A ray parallel to this pair of faces never crosses them, and dividing could give 0/0, so
        // only the origin's position between them counts.
        if (d == 0.0f) {
            if (o < bounds.Min[axis] || o > bounds.Max[axis]) return false;
            continue;
        }
        float t0 = (bounds.Min[axis] - o) / d;
        float t1 = (bounds.Max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    return true;
}

}  // namespace engine
