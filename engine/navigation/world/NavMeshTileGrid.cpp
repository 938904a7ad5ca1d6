/*
 * Turns a build box into tile keys that can be compared with those of earlier builds. TilesOf
 * picks the range of tiles, Cover fills in their places and heights and copies in the sources, and
 * VoxelBox decides how far a tile reaches for them. Edges snap to whole tiles and heights to whole
 * voxels, so small moves of the box can leave the keys equal.
 */
#include "engine/navigation/world/NavMeshTileGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Beyond the agent's radius, which the build erodes, Recast needs a few voxels more.
constexpr int EXTRA_BORDER_CELLS = 3;

// Meshes compare by pointer, so a copy with the same triangles counts as a change. SourceComponent
// is left out, as it adds no geometry.
bool SameGeometry(const NavMeshBuildSource& a, const NavMeshBuildSource& b) {
    return a.Shape == b.Shape && a.Transform == b.Transform && a.Size == b.Size && a.Mesh == b.Mesh &&
           a.Area == b.Area;
}

void Extend(Vector3 point, Vector3& min, Vector3& max) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

// False for a source with no geometry.
bool BoundsOf(const NavMeshBuildSource& source, Vector3& min, Vector3& max) {
    // Starts inside out, so the first point sets both ends.
    min = Vector3{std::numeric_limits<float>::max()};
    max = Vector3{std::numeric_limits<float>::lowest()};
    if (source.Shape == NavMeshBuildSourceShape::Box) {
        // All eight corners are transformed, because a rotated box can have its extremes at any of
        // them.
        const Vector3 h = source.Size * 0.5f;
        for (float x : {-h.x, h.x})
            for (float y : {-h.y, h.y})
                for (float z : {-h.z, h.z}) Extend(source.ToWorld({x, y, z}), min, max);
        return true;
    }
    if (!source.Mesh || source.Mesh->Vertices.empty()) return false;
    for (Vector3 v : source.Mesh->Vertices) Extend(source.ToWorld(v), min, max);
    return true;
}

// Rounds down below zero as well: -0.5 over a width of 5 gives -1, where a plain cast would give
// 0.
int FloorDiv(float value, float width) { return static_cast<int>(std::floor(value / width)); }

}  // namespace

// Lists of different lengths are unequal, and so are the same sources in another order.
bool NavMeshTileKey::operator==(const NavMeshTileKey& other) const {
    return SamePlace(other) && LowCell == other.LowCell && HighCell == other.HighCell &&
           std::equal(Sources.begin(), Sources.end(), other.Sources.begin(), other.Sources.end(), SameGeometry);
}

// Members are set in declaration order, so _cs and _tileCells are ready for those derived from
// them. The default settings give 3 cells for the radius plus 3 extra, a border of 6, and tiles
// about 5.33 wide.
NavMeshTileGrid::NavMeshTileGrid(const NavMeshBuildSettings& settings)
    : _cs(std::max(settings.VoxelSize, 0.01f)),
      _ch(std::max(settings.VoxelHeight, 0.01f)),
      _agentHeight(std::max(settings.AgentHeight, 0.0f)),
      _tileCells(std::max(settings.TileSize, 1)),
      _borderCells(static_cast<int>(std::ceil(std::max(settings.AgentRadius, 0.0f) / _cs)) + EXTRA_BORDER_CELLS),
      _tileWidth(static_cast<float>(_tileCells) * _cs) {}

NavMeshTileGrid::Range NavMeshTileGrid::TilesOf(NavMeshBounds box) const {
    const Vector3 min = box.Min();
    const Vector3 max = box.Max();
    // A last index below the first makes Count 0.
    if (max.x - min.x < _cs || max.z - min.z < _cs) return {0, -1, 0, -1};
    // Each side moves to the nearest tile edge; a box too narrow to keep a tile that way keeps
    // the one under its centre.
    const auto across = [this](float low, float high, float centre, int& first, int& last) {
        // With tiles 5 wide, a box from 2 to 13 takes tiles 0 to 2. One from 3 to 7 gets first 1
        // and last 0, so it falls back to tile 1 under its centre at 5.
        first = static_cast<int>(std::lround(low / _tileWidth));
        last = static_cast<int>(std::lround(high / _tileWidth)) - 1;
        if (last < first) first = last = FloorDiv(centre, _tileWidth);
    };
    Range range{};
    across(min.x, max.x, box.Center.x, range.X0, range.X1);
    across(min.z, max.z, box.Center.z, range.Z0, range.Z1);
    return range;
}

// The extra tile allows for any offset from the grid: a length of 12 over tiles 5 wide counts 3 +
// 1 = 4.
int NavMeshTileGrid::MostCovered(Vector3 size) const {
    const auto across = [this](float length) { return static_cast<int>(std::ceil(length / _tileWidth)) + 1; };
    return size.x < _cs || size.z < _cs ? 0 : across(size.x) * across(size.z);
}

std::span<NavMeshTileKey> NavMeshTileGrid::Cover(NavMeshBounds box, const std::vector<NavMeshBuildSource>& sources,
                                                 std::vector<NavMeshTileKey>& storage) const {
    const Range range = TilesOf(box);
    const auto count = static_cast<std::size_t>(range.Count());
    // Keys past the count keep old contents and lie outside the returned span. Growing the storage
    // later invalidates that span.
    if (storage.size() < count) storage.resize(count);
    const std::span<NavMeshTileKey> tiles{storage.data(), count};
    if (tiles.empty()) return tiles;
    // Heights snap to the nearest voxel, so that a box that moves up or down by a hair
    // still finds its tiles unchanged.
    const int low = static_cast<int>(std::lround(box.Min().y / _ch));
    const int high = static_cast<int>(std::lround(box.Max().y / _ch));
    const int columns = range.X1 - range.X0 + 1;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        NavMeshTileKey& tile = tiles[i];
        // With 3 columns, index 5 is column 2 of row 1; the lookup of a tile further down relies
        // on the same layout.
        tile.X = range.X0 + static_cast<int>(i) % columns;
        tile.Z = range.Z0 + static_cast<int>(i) / columns;
        tile.LowCell = low;
        tile.HighCell = high;
        tile.Sources.clear();
    }

    Vector3 voxelMin, voxelMax;
    // The tiles share their heights, so the first one's box serves to reject sources too high or
    // too low for all of them.
    VoxelBox(tiles.front(), voxelMin, voxelMax);
    const float border = static_cast<float>(_borderCells) * _cs;
    for (const NavMeshBuildSource& source : sources) {
        Vector3 min, max;
        if (!BoundsOf(source, min, max) || min.y > voxelMax.y || max.y < voxelMin.y) continue;
        // A tile also reads its border, so a source is widened by that much to find the tiles it
        // may touch. The range is clamped to the box; a source out of reach leaves it empty and
        // the loops do nothing.
        const int x0 = std::max(range.X0, FloorDiv(min.x - border, _tileWidth));
        const int x1 = std::min(range.X1, FloorDiv(max.x + border, _tileWidth));
        const int z0 = std::max(range.Z0, FloorDiv(min.z - border, _tileWidth));
        const int z1 = std::min(range.Z1, FloorDiv(max.z + border, _tileWidth));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                NavMeshTileKey& tile = tiles[static_cast<std::size_t>((z - range.Z0) * columns + (x - range.X0))];
                VoxelBox(tile, voxelMin, voxelMax);
                // Touching counts as reaching in, and the same source may go to several
                // neighbouring tiles.
                if (min.x <= voxelMax.x && max.x >= voxelMin.x && min.z <= voxelMax.z && max.z >= voxelMin.z)
                    tile.Sources.push_back(source);
            }
    }
    return tiles;
}

// With voxels 0.1 high, cells 0 to 20 and an agent of 2, the heights run from -0.1 to 2.1 + 2 =
// 4.1.
void NavMeshTileGrid::VoxelBox(const NavMeshTileKey& tile, Vector3& min, Vector3& max) const {
    const float border = static_cast<float>(_borderCells) * _cs;
    min = Vector3{static_cast<float>(tile.X) * _tileWidth - border, static_cast<float>(tile.LowCell - 1) * _ch,
                  static_cast<float>(tile.Z) * _tileWidth - border};
    max = Vector3{static_cast<float>(tile.X + 1) * _tileWidth + border,
                  static_cast<float>(tile.HighCell + 1) * _ch + _agentHeight,
                  static_cast<float>(tile.Z + 1) * _tileWidth + border};
}

}  // namespace engine
