/*
 * Pairs three collider types and Rigidbody with strings equal to their class names; a further
 * component type needs its own line here to be registered with them.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/SceneAssembler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    SceneAssembler::RegisterComponent<SphereCollider>("SphereCollider");
    SceneAssembler::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    SceneAssembler::RegisterComponent<BoxCollider>("BoxCollider");
    SceneAssembler::RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
