/*
 * Keeps a Detour mesh up to date tile by tile, so that a rebuild can leave unchanged tiles
 * standing. Fits tells whether the mesh can serve a build at all, Holds whether a tile already
 * stands with the same key, Retain drops those no longer wanted, and Place puts in a newly built
 * one. All of them rely on _tiles staying sorted by key, and _polygons follows what the mesh
 * holds.
 */
#include "engine/navigation/NavMeshTile.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// A polygon reference has 32 bits: tile and polygon indices share 22, the rest tells a
// reused tile slot from the tile that held it before.
constexpr int INDEX_BITS = 22;
// Leaves at most 12 bits for tiles, so 4096 of them, with 1024 polygons each.
constexpr int MIN_POLYGON_BITS = 10;

// The fewest bits that tell `count` things apart: 3 for 5, 0 for 1.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

// The capacity is rounded up to a power of two, so no index bit is wasted: 100 tiles become 128,
// which take 7 bits and leave 15, or 32768 polygons a tile.
NavMeshTile::NavMeshTile(const NavMeshBuildSettings& settings, int capacity)
    : _settings(settings), _grid(settings), _capacity(1 << BitsFor(std::max(capacity, 1))) {
    const int tileBits = BitsFor(_capacity);
    if (tileBits > INDEX_BITS - MIN_POLYGON_BITS)
        throw std::invalid_argument("A navigation-mesh build box covers too many tiles; its tiles must be larger.");
    dtNavMeshParams params{};
    params.tileWidth = _grid.TileWidth();
    params.tileHeight = _grid.TileWidth();
    params.maxTiles = _capacity;
    params.maxPolys = 1 << (INDEX_BITS - tileBits);
    _mesh = dtAllocNavMesh();
    if (!_mesh) throw std::bad_alloc{};
    if (dtStatusFailed(_mesh->init(&params))) {
        // A constructor that throws gets no destructor call, so each failure frees what was made
        // so far.
        dtFreeNavMesh(_mesh);
        throw std::runtime_error("Navigation-mesh build failed at the Detour mesh.");
    }
    _query = dtAllocNavMeshQuery();
    if (!_query || dtStatusFailed(_query->init(_mesh, MAX_SEARCH_NODES))) {
        dtFreeNavMeshQuery(_query);
        dtFreeNavMesh(_mesh);
        throw std::runtime_error("Navigation-mesh build failed at the Detour query.");
    }
    _tiles.reserve(static_cast<std::size_t>(_capacity));
}

NavMeshTile::~NavMeshTile() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);  // with the data of every tile it holds
}

bool NavMeshTile::Fits(const NavMeshBuildSettings& settings, int tiles) const {
    return settings == _settings && tiles <= _capacity;
}

// Where the key stands or would have to be inserted; the size of the list when all tiles come
// before it.
std::size_t NavMeshTile::PlaceOf(const NavMeshTileKey& key) const {
    const auto found = std::lower_bound(_tiles.begin(), _tiles.end(), key,
                                        [](const Tile& tile, const NavMeshTileKey& k) { return tile.Key.Before(k); });
    return static_cast<std::size_t>(found - _tiles.begin());
}

bool NavMeshTile::Holds(const NavMeshTileKey& key) const {
    const std::size_t at = PlaceOf(key);
    return at < _tiles.size() && _tiles[at].Key == key;
}

// Takes the tile out of the mesh but leaves its entry in the list, for the caller to refill or
// remove. A Ref of 0 means that nothing of it is in the mesh.
void NavMeshTile::Drop(Tile& tile) {
    if (tile.Ref != 0) _mesh->removeTile(static_cast<dtTileRef>(tile.Ref), nullptr, nullptr);
    _polygons -= tile.Polygons;
    tile.Ref = 0;
    tile.Polygons = 0;
}

// The keys must be sorted by Before, as the binary search needs.
void NavMeshTile::Retain(std::span<const NavMeshTileKey> keys) {
    const auto before = [](const NavMeshTileKey& a, const NavMeshTileKey& b) { return a.Before(b); };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        Tile& tile = _tiles[i];
        if (!std::binary_search(keys.begin(), keys.end(), tile.Key, before)) {
            Drop(tile);
            _spareSources.push_back(std::move(tile.Key.Sources));
        } else if (kept++ != i) {
            // Closes the gaps in order: with A, B, C and B dropped, C moves from 2 to 1.
            _tiles[kept - 1] = std::move(tile);
        }
    }
    _tiles.resize(kept);
}

// Takes the key's contents and hands back an old or spare source list in it, so that its memory
// can be used again.
void NavMeshTile::Place(NavMeshTileKey& key, NavMeshTileData data) {
    const std::size_t at = PlaceOf(key);
    if (at < _tiles.size() && _tiles[at].Key.SamePlace(key)) {
        // Detour refuses a tile where another still stands, so the old one goes first.
        Drop(_tiles[at]);
        std::swap(_tiles[at].Key, key);
    } else {
        _tiles.insert(_tiles.begin() + static_cast<std::ptrdiff_t>(at), Tile{std::move(key), 0, 0});
        key.Sources.clear();
        if (!_spareSources.empty()) {
            key.Sources = std::move(_spareSources.back());
            _spareSources.pop_back();
        }
    }
    // The key stays listed without a Detour tile, so Holds knows that this place was built and is
    // empty.
    if (data.IsEmpty()) return;
    const int polygons = data.PolygonCount();
    const int size = data.Size();
    unsigned char* raw = data.Release();
    dtTileRef ref = 0;
    if (polygons > _mesh->getParams()->maxPolys ||
        dtStatusFailed(_mesh->addTile(raw, size, DT_TILE_FREE_DATA, 0, &ref))) {
        // Detour owns the bytes only once addTile succeeds.
        dtFree(raw);
        _tiles.erase(_tiles.begin() + static_cast<std::ptrdiff_t>(at));  // nothing stands there now
        throw std::runtime_error("Navigation-mesh build failed at placing a tile.");
    }
    _tiles[at].Ref = ref;
    _tiles[at].Polygons = polygons;
    _polygons += polygons;
}

}  // namespace engine
