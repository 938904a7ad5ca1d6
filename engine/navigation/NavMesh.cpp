#include "engine/navigation/NavMesh.h"

namespace engine {

// The world holds no navigation-mesh data until a builder adds some, so nothing is walkable.
bool NavMesh::SamplePosition(Vector3 /*source*/, Vector3& /*hit*/, float /*maxDistance*/, int /*areaMask*/) {
    return false;
}

}  // namespace engine
