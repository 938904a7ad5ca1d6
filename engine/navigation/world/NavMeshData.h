#pragma once

#include <cstdint>
#include <memory>

#include "engine/navigation/world/NavMeshBounds.h"

namespace engine {

class NavMeshTile;
class NavMeshWorld;

// The walkable polygons of the updates applied to it, placed at the world origin without
// rotation, so build boxes and queries are in world coordinates. The polygons lie in tiles;
// an update rebuilds only the tiles whose sources or place changed. Empty until an update
// that finds walkable ground is applied.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool IsEmpty() const { return PolygonCount() == 0; }
    // The box of the build applied last.
    NavMeshBounds SourceBounds() const { return _bounds; }
    int PolygonCount() const;
    // The tiles in place, those with nothing walkable included.
    int TileCount() const;
    // Counts the updates applied so far.
    std::uint32_t Version() const { return _version; }
    bool IsInWorld() const { return _instanceId != 0; }

private:
    friend class NavMeshWorld;

    std::unique_ptr<NavMeshTile> _tile;
    NavMeshBounds _bounds;
    std::uint32_t _version = 0;
    NavMeshWorld* _world = nullptr;  // knows it while it is in the world or being built
    int _instanceId = 0;                 // 0 while not in the world
};

}  // namespace engine
