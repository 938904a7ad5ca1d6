#pragma once

#include <span>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The physics queries of the running engine. A layer mask has bit n set for layer n. Only
// switched-on colliders of active objects are found.
class Physics {
public:
    static constexpr int ALL_LAYERS = -1;

    // Writes the colliders that touch or lie inside the sphere into `results`, at most as many
    // as it holds, and returns their count. Slots beyond the count are left as they were.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     int layerMask = ALL_LAYERS);

    // The nearest collider along the ray within maxDistance. A zero direction finds nothing; a
    // collider that holds the origin is not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = PhysicsWorld::INFINITE_DISTANCE, int layerMask = ALL_LAYERS);

    // The nearest hits along the ray, at most as many as `results` holds, nearest first.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = PhysicsWorld::INFINITE_DISTANCE, int layerMask = ALL_LAYERS);

private:
    static PhysicsWorld& World();
};

}  // namespace engine
