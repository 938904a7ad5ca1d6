#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshTileData.h"
#include "engine/navigation/world/NavMeshTileGrid.h"

class dtNavMesh;
class dtNavMeshQuery;
struct dtMeshTile;
struct dtPoly;

namespace engine {

// The Detour mesh of one data object, laid out in tiles on its grid, with the key each tile
// was built from, and the query object over it. Only the main thread changes or queries it;
// a tile placed or dropped leaves the other tiles and their polygons as they were. Tiles
// dropped lately are kept aside, so that one whose key comes back unchanged (a box that moves
// back and forth) returns without a build.
class NavMeshTile {
public:
    static constexpr int MAX_SEARCH_NODES = 2048;
    // The tiles one mesh holds at most: a polygon reference leaves no room for more.
    static constexpr int MOST_TILES = 4096;

    // Room for `capacity` tiles at once, rounded up to a power of two; as many are kept aside.
    NavMeshTile(const NavMeshBuildSettings& settings, int capacity);
    ~NavMeshTile();
    NavMeshTile(const NavMeshTile&) = delete;
    NavMeshTile& operator=(const NavMeshTile&) = delete;

    // The one height of a polygon whose surface is level: every vertex of it and of its detail
    // mesh at that height. The mesh's height lookup gives exactly that anywhere inside it.
    static std::optional<float> LevelHeightOf(const dtMeshTile& tile, const dtPoly& poly);

    const dtNavMesh& Mesh() const { return *_mesh; }
    const dtNavMeshQuery& Query() const { return *_query; }
    int PolygonCount() const { return _polygons; }
    int TileCount() const { return static_cast<int>(_tiles.size()); }
    // The one height of every polygon in place, if all lie level at one.
    std::optional<float> LevelHeight() const;

    // Whether tiles of these settings and this many fit.
    bool Fits(const NavMeshBuildSettings& settings, int tiles) const;
    // Whether a tile built from an equal key is in place.
    bool Holds(const NavMeshTileKey& key) const;
    // Whether one is in place or kept aside.
    bool Keeps(const NavMeshTileKey& key) const;
    // Drops every tile whose place none of the keys has, keeping it aside; the keys are in
    // row order.
    void Retain(std::span<const NavMeshTileKey> keys);
    // Puts the tile at its place, instead of what was there. The key is taken; `key` is left
    // with spare storage for the next one.
    void Place(NavMeshTileKey& key, NavMeshTileData data);
    // Puts back the tile of an equal key kept aside; false when there is none.
    bool Restore(const NavMeshTileKey& key);

private:
    struct Tile {
        NavMeshTileKey Key;
        NavMeshTileData Data;   // the mesh reads it while the tile is in place
        std::uint64_t Ref = 0;  // in place, 0 for a tile with nothing walkable, which Detour does not hold
        std::uint64_t DroppedAt = 0;
        // While in place, found when first asked for.
        mutable std::optional<float> Level;
        mutable bool LevelKnown = false;
    };

    // Where a tile of the key's place stands or would stand in the row order.
    static std::size_t PlaceOf(const std::vector<Tile>& tiles, const NavMeshTileKey& key);
    // The tile at the key's place, if any; `Tiles` is the list, const or not.
    template <typename Tiles>
    static auto* Find(Tiles& tiles, const NavMeshTileKey& key);
    void Add(Tile& tile);
    void Remove(Tile& tile);
    void KeepAside(Tile&& tile);
    std::optional<float> LevelOf(const Tile& tile) const;
    void Forget(std::vector<Tile>& tiles, std::size_t at);

    NavMeshBuildSettings _settings;
    int _capacity;
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query;
    std::vector<Tile> _tiles;    // in place, in row order
    std::vector<Tile> _dropped;  // kept aside, in row order
    std::uint64_t _drops = 0;
    std::vector<std::vector<NavMeshBuildSource>> _spareSources;
    int _polygons = 0;
    // Of the tiles in place, found again after a change.
    mutable std::optional<float> _level;
    mutable bool _levelKnown = true;
};

}  // namespace engine
