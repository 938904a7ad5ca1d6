#pragma once

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshDataInstance.h"
#include "engine/navigation/world/NavMeshPath.h"

namespace engine {

class NavMeshData;

// Queries on the navigation world: the walkable surfaces that navigation-mesh builds added.
// Area masks have one bit per area (areas 0 to 15).
class NavMesh {
public:
    static constexpr int ALL_AREAS = -1;

    // The nearest walkable point within maxDistance of source, if there is one.
    static bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask = ALL_AREAS);

    // A walk from near source to near target; a target that cannot be reached gives a partial
    // path to the closest reachable point. False when either end lies off every mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    // Puts the data into the navigation world; queries see its contents from then on.
    static NavMeshDataInstance AddNavMeshData(NavMeshData& data);
    static void RemoveNavMeshData(NavMeshDataInstance& instance);
};

}  // namespace engine
