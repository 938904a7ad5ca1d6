#pragma once

#include <string>
#include <vector>

#include "engine/navigation/build/NavMeshBuildMarkup.h"
#include "engine/navigation/build/NavMeshBuildOperation.h"
#include "engine/navigation/build/NavMeshCollectGeometry.h"
#include "engine/navigation/world/NavMeshBounds.h"
#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshBuildSource.h"

namespace engine {

class NavMeshData;
class Transform;

// Turns scene geometry into navigation-mesh data.
class NavMeshBuilder {
public:
    NavMeshBuilder() = delete;

    // Replaces `results` with the sources of the enabled source components of that kind on
    // the active objects under root (root included; null for the whole scene) whose layer is
    // in the mask. Each gets defaultArea unless the nearest marked-up object above it says
    // otherwise or leaves it out.
    static void CollectSources(Transform* root, int includedLayerMask, NavMeshCollectGeometry geometry,
                               int defaultArea, const std::vector<NavMeshBuildMarkup>& markups,
                               std::vector<NavMeshBuildSource>& results);

    // Rebuilds the data from the sources inside the box, on background threads; the result
    // is applied at the background-work step of a later frame. The data then covers the tiles
    // of its grid (see NavMeshBuildSettings::TileSize) that the box covers once its sides are
    // moved to the nearest tile edges; only tiles whose sources, place or heights changed are
    // built again. The sources are copied. One
    // build runs at a time per data object: a request made meanwhile waits for it, and a newer
    // request replaces a waiting one (whose operation then ends with the newer one).
    static NavMeshBuildOperation UpdateNavMeshDataAsync(NavMeshData& data, const NavMeshBuildSettings& settings,
                                                        const std::vector<NavMeshBuildSource>& sources,
                                                        NavMeshBounds localBounds);

    // The same rebuild on the calling thread, applied at once; false when nothing is walkable.
    static bool UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                  const std::vector<NavMeshBuildSource>& sources, NavMeshBounds localBounds);

    // Why a box of that size cannot be built with these settings (it covers more tiles than a
    // mesh holds, and would take memory beyond any machine's for their keys); empty when it
    // can. Both updates throw std::invalid_argument with it before they take any memory.
    static std::string BoxTooLarge(const NavMeshBuildSettings& settings, Vector3 size);
};

}  // namespace engine
