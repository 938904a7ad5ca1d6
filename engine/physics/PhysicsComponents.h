#pragma once

namespace engine {

// Makes the physics component types known to the scene assembler by name.
void RegisterPhysicsComponents();

}  // namespace engine
