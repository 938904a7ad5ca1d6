#pragma once

#include <atomic>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshTileGrid.h"

namespace engine {

// The Detour data of one tile, as a build thread makes it; empty when nothing in the tile is
// walkable. The mesh that takes the tile takes the data with it.
class NavMeshTileData {
public:
    NavMeshTileData() = default;
    ~NavMeshTileData();
    NavMeshTileData(NavMeshTileData&& other) noexcept;
    NavMeshTileData& operator=(NavMeshTileData&& other) noexcept;
    NavMeshTileData(const NavMeshTileData&) = delete;
    NavMeshTileData& operator=(const NavMeshTileData&) = delete;

    bool IsEmpty() const { return _data == nullptr; }
    int PolygonCount() const { return _polygons; }
    int Size() const { return _size; }
    // For the Detour mesh to read, while this keeps it.
    unsigned char* Bytes() const { return _data; }

    // Runs Recast over the tile's sources. Empty when nothing walkable lies there or when
    // `abandon` was set meanwhile; throws when Recast or Detour fail.
    static NavMeshTileData Build(const NavMeshBuildSettings& settings, const NavMeshTileGrid& grid,
                                 const NavMeshTileKey& tile, const std::atomic<bool>* abandon = nullptr);

private:
    unsigned char* _data = nullptr;
    int _size = 0;
    int _polygons = 0;
};

}  // namespace engine
