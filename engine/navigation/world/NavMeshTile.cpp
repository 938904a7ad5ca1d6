/*
 * Keeps a Detour mesh and its query in step with two lists sorted by place: tiles in the mesh's
 * layout and tiles kept aside. Retain moves unwanted tiles aside, Restore brings one back when its
 * key is equal, and Place puts in a newly built one, so a place is in at most one of the lists.
 * Detour reads bytes that the Tile owns, so a tile must leave the mesh before its data goes. Add
 * and Remove clear the cached level heights when they change the mesh.
 */
#include "engine/navigation/world/NavMeshTile.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// A polygon reference has 32 bits: tile and polygon indices share 22, the rest tells a
// reused tile slot from the tile that held it before.
constexpr int INDEX_BITS = 22;
// Leaves 22 - 10 = 12 bits for tiles, hence 4096 of them with at least 1024 polygons each.
constexpr int MIN_POLYGON_BITS = 10;
static_assert(NavMeshTile::MOST_TILES == 1 << (INDEX_BITS - MIN_POLYGON_BITS));

// The smallest power of two that reaches the count: 1 gives 0 bits, 5 and 8 both give 3.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

// A capacity of 9 becomes 16: 4 bits number the tiles and the other 18 allow 262144 polygons in a
// tile.
NavMeshTile::NavMeshTile(const NavMeshBuildSettings& settings, int capacity)
    : _settings(settings), _capacity(1 << BitsFor(std::max(capacity, 1))) {
    const int tileBits = BitsFor(_capacity);
    if (tileBits > INDEX_BITS - MIN_POLYGON_BITS)
        throw std::invalid_argument("A navigation-mesh build box covers too many tiles; its tiles must be larger.");
    const NavMeshTileGrid grid{settings};
    dtNavMeshParams params{};
    params.tileWidth = grid.TileWidth();
    params.tileHeight = grid.TileWidth();
    params.maxTiles = _capacity;
    params.maxPolys = 1 << (INDEX_BITS - tileBits);
    _mesh = dtAllocNavMesh();
    if (!_mesh) throw std::bad_alloc{};
    // The destructor does not run when a constructor throws, so each failure from here on frees
    // the Detour objects itself.
    if (dtStatusFailed(_mesh->init(&params))) {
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
    _dropped.reserve(static_cast<std::size_t>(_capacity) + 1);
}

// The tiles' data goes with them, once the mesh that reads it has gone.
NavMeshTile::~NavMeshTile() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

bool NavMeshTile::Fits(const NavMeshBuildSettings& settings, int tiles) const {
    return settings == _settings && tiles <= _capacity;
}

// A binary search, right only while the list is sorted by Before; a key past the last tile gives
// the list's size.
std::size_t NavMeshTile::PlaceOf(const std::vector<Tile>& tiles, const NavMeshTileKey& key) {
    const auto found = std::lower_bound(tiles.begin(), tiles.end(), key,
                                        [](const Tile& tile, const NavMeshTileKey& k) { return tile.Key.Before(k); });
    return static_cast<std::size_t>(found - tiles.begin());
}

// The pointer holds until its list next changes, since an insert or erase moves the tiles.
template <typename Tiles>
auto* NavMeshTile::Find(Tiles& tiles, const NavMeshTileKey& key) {
    const std::size_t at = PlaceOf(tiles, key);
    return at < tiles.size() && tiles[at].Key.SamePlace(key) ? &tiles[at] : nullptr;
}

bool NavMeshTile::Holds(const NavMeshTileKey& key) const {
    const Tile* tile = Find(_tiles, key);
    return tile && tile->Key == key;
}

// The place alone is not enough: heights and sources must match too, or the tile is out of date.
bool NavMeshTile::Keeps(const NavMeshTileKey& key) const {
    const Tile* aside = Find(_dropped, key);
    return Holds(key) || (aside && aside->Key == key);
}

// The polygon must be an element of the tile's own array, as its index there picks the detail
// mesh. Vertices are packed x, y, z, so a height is at 3 * i + 1. Heights are compared exactly,
// without tolerance.
std::optional<float> NavMeshTile::LevelHeightOf(const dtMeshTile& tile, const dtPoly& poly) {
    if (poly.getType() != DT_POLYTYPE_GROUND) return std::nullopt;
    const float y = tile.verts[poly.verts[0] * 3 + 1];
    for (int i = 1; i < poly.vertCount; ++i)
        if (tile.verts[poly.verts[i] * 3 + 1] != y) return std::nullopt;
    const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
    for (unsigned i = 0; i < detail.vertCount; ++i)
        if (tile.detailVerts[(detail.vertBase + i) * 3 + 1] != y) return std::nullopt;
    return y;
}

// Only for a tile with a Ref, since its header is read through it. The tile is marked known before
// the loop, so a failed answer is remembered as well and the polygons are not walked again.
std::optional<float> NavMeshTile::LevelOf(const Tile& tile) const {
    if (tile.LevelKnown) return tile.Level;
    tile.LevelKnown = true;
    tile.Level.reset();
    const dtMeshTile& placed = *_mesh->getTileByRef(static_cast<dtTileRef>(tile.Ref));
    std::optional<float> height;
    for (int i = 0; i < placed.header->polyCount; ++i) {
        const std::optional<float> y = LevelHeightOf(placed, placed.polys[i]);
        if (!y || (height && *y != *height)) return std::nullopt;
        height = y;
    }
    return tile.Level = height;
}

std::optional<float> NavMeshTile::LevelHeight() const {
    if (_levelKnown) return _level;
    _levelKnown = true;
    _level.reset();
    for (const Tile& tile : _tiles) {
        // A tile with no polygons has no say in the height.
        if (tile.Ref == 0) continue;
        const std::optional<float> level = LevelOf(tile);
        // Tiles level at 0 and at 0.1 give no common height, and that answer is cached too.
        if (!level || (_level && *level != *_level)) return _level = std::nullopt;
        _level = level;
    }
    return _level;
}

void NavMeshTile::Add(Tile& tile) {
    if (tile.Data.IsEmpty()) return;
    dtTileRef ref = 0;
    // Polygons beyond maxPolys could not be numbered in a reference. The flags of 0 leave the
    // bytes with tile.Data, so Detour does not free them.
    if (tile.Data.PolygonCount() > _mesh->getParams()->maxPolys ||
        dtStatusFailed(_mesh->addTile(tile.Data.Bytes(), tile.Data.Size(), 0, 0, &ref)))
        throw std::runtime_error("Navigation-mesh build failed at placing a tile.");
    tile.Ref = ref;
    tile.LevelKnown = false;
    _polygons += tile.Data.PolygonCount();
    _levelKnown = false;
}

// Must run before the tile's data is replaced or freed: Detour still reads the bytes, and the
// polygon count to subtract comes from them.
void NavMeshTile::Remove(Tile& tile) {
    if (tile.Ref == 0) return;
    _mesh->removeTile(static_cast<dtTileRef>(tile.Ref), nullptr, nullptr);  // the data stays ours
    _polygons -= tile.Data.PolygonCount();
    tile.Ref = 0;
    tile.LevelKnown = false;
    _levelKnown = false;
}

// Erasing frees the tile's data, so the tile must be out of the mesh by now. Its source list is
// saved for its storage alone.
void NavMeshTile::Forget(std::vector<Tile>& tiles, std::size_t at) {
    _spareSources.push_back(std::move(tiles[at].Key.Sources));
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(at));
}

// Holds one tile per place, the latest dropped. The rising stamp lets Retain find the oldest.
void NavMeshTile::KeepAside(Tile&& tile) {
    tile.DroppedAt = ++_drops;
    const std::size_t at = PlaceOf(_dropped, tile.Key);
    if (at < _dropped.size() && _dropped[at].Key.SamePlace(tile.Key)) {
        std::swap(_dropped[at], tile);
        // The tile it replaces goes; its room for sources serves a later key.
        _spareSources.push_back(std::move(tile.Key.Sources));
    } else {
        _dropped.insert(_dropped.begin() + static_cast<std::ptrdiff_t>(at), std::move(tile));
    }
}

// Closes the gaps in a single pass, which keeps row order: of tiles A, B, C with B unwanted, C
// moves from slot 2 to slot 1 and the list shrinks to 2. Moving a Tile hands over its data
// pointer, so the address Detour reads stays the same.
void NavMeshTile::Retain(std::span<const NavMeshTileKey> keys) {
    const auto before = [](const NavMeshTileKey& a, const NavMeshTileKey& b) { return a.Before(b); };
    const auto wanted = [&](const Tile& tile) {
        return std::binary_search(keys.begin(), keys.end(), tile.Key, before);
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        Tile& tile = _tiles[i];
        if (!wanted(tile)) {
            Remove(tile);
            KeepAside(std::move(tile));
        } else if (kept++ != i) {
            _tiles[kept - 1] = std::move(tile);
        }
    }
    _tiles.resize(kept);
    // The oldest go first; those the keys' places may take back stay.
    while (_dropped.size() > static_cast<std::size_t>(_capacity)) {
        auto oldest = _dropped.end();
        for (auto it = _dropped.begin(); it != _dropped.end(); ++it)
            if (!wanted(*it) && (oldest == _dropped.end() || it->DroppedAt < oldest->DroppedAt)) oldest = it;
        // With nothing left but wanted tiles, the list may stay above capacity.
        if (oldest == _dropped.end()) break;
        Forget(_dropped, static_cast<std::size_t>(oldest - _dropped.begin()));
    }
}

// A tile aside at this place is superseded and goes first, which keeps the place out of both lists
// at once.
void NavMeshTile::Place(NavMeshTileKey& key, NavMeshTileData data) {
    if (Tile* aside = Find(_dropped, key)) Forget(_dropped, static_cast<std::size_t>(aside - _dropped.data()));
    std::size_t at = PlaceOf(_tiles, key);
    if (at < _tiles.size() && _tiles[at].Key.SamePlace(key)) {
        Remove(_tiles[at]);
        // The swap hands the old key's source list back to the caller for reuse.
        std::swap(_tiles[at].Key, key);
        _tiles[at].Data = std::move(data);
    } else {
        _tiles.insert(_tiles.begin() + static_cast<std::ptrdiff_t>(at),
                      Tile{std::move(key), std::move(data), 0, 0, std::nullopt, false});
        key.Sources.clear();
        if (!_spareSources.empty()) {
            key.Sources = std::move(_spareSources.back());
            _spareSources.pop_back();
        }
    }
    try {
        Add(_tiles[at]);
    } catch (...) {
        // The list must not name a tile the mesh refused.
        Forget(_tiles, at);  // nothing stands there now
        throw;
    }
}

// Leaves both lists alone unless the key is equal. No tile can already stand at that place,
// because a place aside is not in _tiles.
bool NavMeshTile::Restore(const NavMeshTileKey& key) {
    Tile* aside = Find(_dropped, key);
    if (!aside || !(aside->Key == key)) return false;
    const std::size_t at = PlaceOf(_tiles, key);
    _tiles.insert(_tiles.begin() + static_cast<std::ptrdiff_t>(at), std::move(*aside));
    _dropped.erase(_dropped.begin() + (aside - _dropped.data()));
    try {
        Add(_tiles[at]);
    } catch (...) {
        Forget(_tiles, at);
        throw;
    }
    return true;
}

}  // namespace engine
