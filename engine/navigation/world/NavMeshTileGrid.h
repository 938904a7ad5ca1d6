#pragma once

#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/world/NavMeshBounds.h"
#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshBuildSource.h"

namespace engine {

// What one tile is built from: its place on the grid, the heights at which its ground is
// walkable and the sources that reach into the voxels it reads. Equal keys give equal tiles.
struct NavMeshTileKey {
    int X = 0;
    int Z = 0;
    // Walkable ground lies from LowCell to HighCell voxel heights above y = 0.
    int LowCell = 0;
    int HighCell = 0;
    std::vector<NavMeshBuildSource> Sources;

    bool SamePlace(const NavMeshTileKey& other) const { return X == other.X && Z == other.Z; }
    // Tiles are ordered row by row: by z, then by x.
    bool Before(const NavMeshTileKey& other) const { return Z < other.Z || (Z == other.Z && X < other.X); }
    // The same place and heights, and sources of the same geometry in the same order.
    bool operator==(const NavMeshTileKey& other) const;
};

// The grid on which a data object's mesh is laid: square tiles of TileSize voxels, tile (0, 0)
// with its corner at the world origin. The voxels line up from tile to tile and from one build
// to the next, so a tile whose key has not changed can be kept as it is.
class NavMeshTileGrid {
public:
    explicit NavMeshTileGrid(const NavMeshBuildSettings& settings);

    float VoxelSize() const { return _cs; }
    float VoxelHeight() const { return _ch; }
    int TileCells() const { return _tileCells; }
    // Voxels around a tile that its build also reads, so that its edges meet its neighbours'.
    int BorderCells() const { return _borderCells; }
    float TileWidth() const { return _tileWidth; }

    // The tiles of the box with its sides moved to the nearest tile edges, row by row, each
    // with the sources that reach into it; none for a box narrower than a voxel. They are the first keys of `storage`,
    // which only grows, so that the keys' lists keep their room from one call to the next.
    std::span<NavMeshTileKey> Cover(NavMeshBounds box, const std::vector<NavMeshBuildSource>& sources,
                                    std::vector<NavMeshTileKey>& storage) const;
    // The most tiles a box of this size covers, wherever it lies.
    int MostCovered(Vector3 size) const;

    // The voxels a tile's build reads: the tile and its border, from a voxel below its lowest
    // walkable height to an agent's height above its highest.
    void VoxelBox(const NavMeshTileKey& tile, Vector3& min, Vector3& max) const;

private:
    struct Range {
        int X0, X1, Z0, Z1;  // inclusive
        int Count() const { return X1 < X0 || Z1 < Z0 ? 0 : (X1 - X0 + 1) * (Z1 - Z0 + 1); }
    };
    Range TilesOf(NavMeshBounds box) const;

    float _cs;
    float _ch;
    float _agentHeight;
    int _tileCells;
    int _borderCells;
    float _tileWidth;
};

}  // namespace engine
