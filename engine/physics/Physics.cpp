/*
 * Forwards static queries to the PhysicsWorld of the current engine, looked up anew on each call,
 * so an engine must be current.
 */
#include "engine/physics/Physics.h"

namespace engine {

PhysicsWorld& Physics::World() { return Engine::Current().System<PhysicsWorld>(); }

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, int layerMask) {
    return World().OverlapSphere(center, radius, results, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    // A buffer of one makes the world keep just the nearest hit.
    RaycastHit nearest[1];
    const bool found = World().Raycast(origin, direction, nearest, maxDistance, layerMask) > 0;
    // A miss resets the caller's hit, so no earlier result lingers.
    hit = found ? nearest[0] : RaycastHit{};
    return found;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             int layerMask) {
    return World().Raycast(origin, direction, results, maxDistance, layerMask);
}

}  // namespace engine
