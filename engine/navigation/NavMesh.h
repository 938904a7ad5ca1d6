#pragma once

#include "engine/math/Math.h"

namespace engine {

// Queries on the navigation world: the walkable surfaces that navigation-mesh builds added.
class NavMesh {
public:
    static constexpr int ALL_AREAS = -1;

    // The nearest walkable point within maxDistance of source, if there is one.
    static bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask = ALL_AREAS);
};

}  // namespace engine
