#pragma once

#include <atomic>

#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshTileData.h"
#include "engine/navigation/world/NavMeshTileGrid.h"

namespace engine {

// Runs Recast over the tile's sources. Empty when nothing walkable lies there or when
// `abandon` was set meanwhile; throws when Recast or Detour fail.
NavMeshTileData BuildNavMeshTile(const NavMeshBuildSettings& settings, const NavMeshTileGrid& grid,
                                 const NavMeshTileKey& tile, const std::atomic<bool>* abandon = nullptr);

}  // namespace engine
