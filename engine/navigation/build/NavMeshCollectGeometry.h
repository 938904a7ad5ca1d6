#pragma once

namespace engine {

// Which kind of scene geometry a build collects.
enum class NavMeshCollectGeometry : int { RenderMeshes = 0, PhysicsColliders = 1 };

}  // namespace engine
