/*
 * Turns the source shapes of one navigation tile into the binary tile data that Detour loads.
 * BuildNavMeshTile drives the steps in a fixed order: config, voxels, filters, regions, contours,
 * polygons, flags, Detour data, each reading what the one before wrote. Upright boxes go straight
 * into the voxels as solid spans, while meshes and tilted boxes pass through a per-thread triangle
 * buffer first. A failing Recast or Detour step throws, and the owners of the Recast objects free
 * them as the stack unwinds.
 */
#include "engine/navigation/build/NavMeshTileBuild.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Detour's own limit per polygon; dtCreateNavMeshData refuses a larger number.
constexpr int MAX_VERTS_PER_POLY = 6;
// In world units; MakeConfig divides it by the voxel size.
constexpr float MAX_EDGE_LENGTH = 12.0f;
// In voxels already, so it is passed on undivided.
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
constexpr int MAX_AREA_INDEX = 15;  // Detour's polygon flags have 16 bits, one per area

// Owns a Recast object and releases it with the matching free function. A null from the allocator
// becomes bad_alloc, so a constructed owner has an object to point to. Copying is deleted because
// two owners would free the same pointer twice.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* Ptr;
    explicit Owned(T* ptr) : Ptr(ptr) {
        if (!Ptr) throw std::bad_alloc{};
    }
    ~Owned() { Free(Ptr); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *Ptr; }
    T* operator->() const { return Ptr; }
};

// The triangles of a tile's sources; each build thread keeps its own between tiles.
struct Geometry {
    // Three floats per vertex, in world space.
    std::vector<float> Vertices;
    // Three indices per triangle, counted over the vertices of all sources together.
    std::vector<int> Triangles;
    // One area per triangle, so its size is also the triangle count given to Recast.
    std::vector<unsigned char> Areas;
    // Scratch space for AddMesh, which empties it itself; that is why Clear leaves it alone.
    std::vector<Vector3> World;

    // Clearing a vector keeps its capacity, so later tiles on the thread seldom need to allocate.
    void Clear() {
        Vertices.clear();
        Triangles.clear();
        Areas.clear();
    }
};

// Recast's area ids start at 1; 0 is not walkable.
unsigned char RecastArea(int area) { return static_cast<unsigned char>(std::clamp(area, 0, MAX_AREA_INDEX) + 1); }

bool Overlaps(Vector3 min, Vector3 max, Vector3 boundsMin, Vector3 boundsMax) {
    // Boxes that merely touch count as overlapping, so ground lying exactly on the tile's bounds
    // is kept.
    return min.x <= boundsMax.x && max.x >= boundsMin.x && min.y <= boundsMax.y && max.y >= boundsMin.y &&
           min.z <= boundsMax.z && max.z >= boundsMin.z;
}

// Adds the triangles of a source when any part of it lies in the bounds. The walkable test
// ignores winding, so authored ground works either way round.
void AddTriangles(Geometry& geometry, const Vector3* world, int count, const int* indices, std::size_t indexCount,
                  int area, float walkableCos, Vector3 boundsMin, Vector3 boundsMax) {
    // The bounds below start from the first vertex, which an empty source does not have.
    if (count == 0) return;
    Vector3 min = world[0];
    Vector3 max = world[0];
    for (int i = 1; i < count; ++i) {
        min = glm::min(min, world[i]);
        max = glm::max(max, world[i]);
    }
    // This rejects whole sources only. Once a source passes, its triangles outside the bounds are
    // added too, and Recast clips them when rasterising.
    if (!Overlaps(min, max, boundsMin, boundsMax)) return;

    // Taken before the vertices go in, as it shifts the source's own indices to their place in the
    // shared list: with 8 vertices already there, index 2 becomes 10.
    const int base = static_cast<int>(geometry.Vertices.size() / 3);
    for (int i = 0; i < count; ++i)
        geometry.Vertices.insert(geometry.Vertices.end(), {world[i].x, world[i].y, world[i].z});
    const unsigned char recastArea = RecastArea(area);
    // One or two indices left over at the end are ignored: 7 indices make two triangles.
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Checked against this source's count, since after adding the base a bad index could land
        // on another source's vertex unnoticed. The vertices already added stay behind until the
        // next tile clears the geometry.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            throw std::invalid_argument("A navigation-mesh source has a triangle index out of range.");
        const Vector3 normal = Math::Normalize(Math::Cross(world[b] - world[a], world[c] - world[a]));
        geometry.Triangles.insert(geometry.Triangles.end(), {base + a, base + b, base + c});
        // The normal's height is the cosine of the slope: with a limit of 45 degrees, about 0.707,
        // a floor at 1 passes and a wall at 0 does not. Steep triangles still go in with the null
        // area, because they must block the space they fill.
        geometry.Areas.push_back(std::abs(normal.y) >= walkableCos ? recastArea : RC_NULL_AREA);
    }
}

void AddBox(Geometry& geometry, const NavMeshBuildSource& source, float walkableCos, Vector3 min, Vector3 max) {
    static constexpr int FACES[] = {
        0, 1, 2, 0, 2, 3,  // bottom
        4, 6, 5, 4, 7, 6,  // top
        0, 4, 5, 0, 5, 1,  // -z
        3, 2, 6, 3, 6, 7,  // +z
        0, 3, 7, 0, 7, 4,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    const Vector3 h = source.Size * 0.5f;
    std::array<Vector3, 8> corners;
    std::size_t next = 0;
    // The order FACES relies on: corners 0 to 3 run round the bottom from (-x, -z), and 4 to 7
    // repeat that ring at the top.
    for (float y : {-h.y, h.y})
        for (Vector3 c : {Vector3{-h.x, y, -h.z}, Vector3{h.x, y, -h.z}, Vector3{h.x, y, h.z}, Vector3{-h.x, y, h.z}})
            corners[next++] = source.ToWorld(c);
    AddTriangles(geometry, corners.data(), 8, FACES, std::size(FACES), source.Area, walkableCos, min, max);
}

void AddMesh(Geometry& geometry, const NavMeshBuildSource& source, float walkableCos, Vector3 min, Vector3 max) {
    if (!source.Mesh) return;
    geometry.World.clear();
    for (Vector3 v : source.Mesh->Vertices) geometry.World.push_back(source.ToWorld(v));
    AddTriangles(geometry, geometry.World.data(), static_cast<int>(geometry.World.size()), source.Mesh->Indices.data(),
                 source.Mesh->Indices.size(), source.Area, walkableCos, min, max);
}

// Recast and Detour report failure by returning false; this makes it an exception that names the
// step.
void Check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string{"Navigation-mesh build failed at "} + step + ".");
}

// The cross product on the ground plane: how far b lies to the side of a, scaled by a's length.
// Heights play no part.
float Cross2(Vector3 a, float bx, float bz) { return a.x * bz - a.z * bx; }

// An upright box seen from above: a parallelogram from a corner along two edges, between two heights.
struct Footprint {
    // World-space vectors; the edges follow the box's own x and z, so they need not line up with
    // the voxel grid.
    Vector3 Corner, EdgeX, EdgeZ;
    float Low, High;

    // False for a tilted or sheared box.
    static bool Of(const NavMeshBuildSource& source, Footprint& footprint) {
        constexpr float FLAT = 1e-4f;
        const Vector3 h = source.Size * 0.5f;
        const Vector3 corner = source.ToWorld({-h.x, -h.y, -h.z});
        const Vector3 edgeX = source.ToWorld({h.x, -h.y, -h.z}) - corner;
        const Vector3 edgeZ = source.ToWorld({-h.x, -h.y, h.z}) - corner;
        const Vector3 edgeY = source.ToWorld({-h.x, h.y, -h.z}) - corner;
        // Relative to the box's size, so that large boxes are not refused for rounding: a 2 by 1
        // by 2 box may stray by 0.0005.
        const float tolerance = FLAT * (Math::Magnitude(edgeX) + Math::Magnitude(edgeY) + Math::Magnitude(edgeZ));
        // The sides must lie level and the upright edge must be vertical. Turning about the
        // vertical axis changes none of these four values, so turned boxes pass.
        if (std::abs(edgeX.y) > tolerance || std::abs(edgeZ.y) > tolerance || std::abs(edgeY.x) > tolerance ||
            std::abs(edgeY.z) > tolerance)
            return false;
        // A box turned upside down has its local bottom above its top, hence the min and max.
        footprint = {corner, edgeX, edgeZ, std::min(corner.y, corner.y + edgeY.y),
                     std::max(corner.y, corner.y + edgeY.y)};
        return true;
    }

    void Extent(Vector3& min, Vector3& max) const {
        min = max = Corner;
        for (Vector3 c : {Corner + EdgeX, Corner + EdgeZ, Corner + EdgeX + EdgeZ}) {
            min = glm::min(min, c);
            max = glm::max(max, c);
        }
    }

    // Whether it overlaps the square cell, on the axes across its edges; the cells tried
    // already lie within its extent.
    bool Overlaps(float x0, float z0, float size) const {
        for (const auto& [edge, other] : {std::pair{EdgeX, EdgeZ}, std::pair{EdgeZ, EdgeX}}) {
            // Both ends of an edge give the same value here, so the footprint covers just base to
            // base + span. With edge (2, 0, 0), other (0, 0, 1) and the corner at the origin that
            // is 0 to 2; a cell from z 1.5 to 2 covers 3 to 4 and is apart.
            const float base = Cross2(edge, Corner.x, Corner.z);
            const float span = Cross2(edge, other.x, other.z);
            float cellLo = std::numeric_limits<float>::max();
            float cellHi = std::numeric_limits<float>::lowest();
            for (float x : {x0, x0 + size})
                for (float z : {z0, z0 + size}) {
                    cellLo = std::min(cellLo, Cross2(edge, x, z));
                    cellHi = std::max(cellHi, Cross2(edge, x, z));
                }
            // One axis with a gap proves them apart. Touching counts as overlap.
            if (cellHi < std::min(base, base + span) || cellLo > std::max(base, base + span)) return false;
        }
        return true;
    }
};

// The voxels from a height to a height, clamped to the heightfield; false when they lie
// wholly above or below it.
bool SpanOf(const rcHeightfield& solid, float low, float high, int& bottom, int& top) {
    // A face on a voxel's edge stays there, whatever the rounding of the division.
    constexpr float ROUNDING = 1e-3f;
    const float height = solid.bmax[1] - solid.bmin[1];
    low = std::max(low - solid.bmin[1], 0.0f);
    high = std::min(high - solid.bmin[1], height);
    if (high < 0.0f || low > height) return false;
    // With voxels 0.2 high, a box from 0.4 to 1.0 above the floor fills voxels 2 up to 5. Without
    // the rounding term, 0.4 / 0.2 coming out just under 2 would start it a voxel lower.
    bottom = std::clamp(static_cast<int>(std::floor(low / solid.ch + ROUNDING)), 0, RC_SPAN_MAX_HEIGHT);
    // At least one voxel high, so a box without thickness still leaves a surface to stand on.
    top = std::clamp(static_cast<int>(std::ceil(high / solid.ch - ROUNDING)), bottom + 1, RC_SPAN_MAX_HEIGHT);
    return true;
}

// An upright box, which stands for a solid collider, goes into the voxels as one solid span
// per column it overlaps, from its bottom to its walkable top: much quicker than its triangles,
// and the ground inside it is never walkable, even where its top lies above the voxels (its
// walls alone would leave a hollow). Counts the spans added; -1 for a tilted or sheared box,
// which is left to its triangles.
int AddUprightBox(rcContext& context, const NavMeshBuildSource& source, unsigned char area, int mergeClimb,
                  rcHeightfield& solid) {
    Footprint box;
    if (!Footprint::Of(source, box)) return -1;
    int bottom = 0, top = 0;
    // Zero, not -1: the box has been dealt with and must not be tried again as triangles.
    if (!SpanOf(solid, box.Low, box.High, bottom, top)) return 0;
    Vector3 min, max;
    box.Extent(min, max);
    const auto cell = [&solid](float at, int axis) {
        // Clamped before the conversion, because a float too large for an int has no defined
        // result. The -1 keeps a box left of the grid outside it.
        return static_cast<int>(std::floor(std::clamp((at - solid.bmin[axis]) / solid.cs, -1.0f, 1e6f)));
    };
    // For a box wholly beside the grid the first cell comes after the last, and the loops do not
    // run.
    const int x0 = std::max(cell(min.x, 0), 0), x1 = std::min(cell(max.x, 0), solid.width - 1);
    const int z0 = std::max(cell(min.z, 2), 0), z1 = std::min(cell(max.z, 2), solid.height - 1);
    int added = 0;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // The extent of a turned box also takes in cells at its corners that the box itself
            // misses.
            if (!box.Overlaps(solid.bmin[0] + static_cast<float>(x) * solid.cs,
                              solid.bmin[2] + static_cast<float>(z) * solid.cs, solid.cs))
                continue;
            Check(rcAddSpan(&context, solid, x, z, static_cast<unsigned short>(bottom),
                            static_cast<unsigned short>(top), area, mergeClimb),
                  "rasterising");
            ++added;
        }
    return added;
}

// Recast counts in voxels, so the world-unit settings are converted here. Rounding favours
// caution: with voxels 0.3 high, a height of 2.0 becomes 7 and a climb of 0.4 becomes 1, and the
// radius rounds up like the height.
rcConfig MakeConfig(const NavMeshBuildSettings& settings, const NavMeshTileGrid& grid, const NavMeshTileKey& tile) {
    rcConfig config{};
    config.cs = grid.VoxelSize();
    config.ch = grid.VoxelHeight();
    config.walkableSlopeAngle = settings.AgentSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.AgentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / config.cs);
    config.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    // An area in cells, hence the square: 2 square units at voxel size 0.25 make 32 cells.
    config.minRegionArea = static_cast<int>(settings.MinRegionArea / (config.cs * config.cs));
    config.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    config.tileSize = grid.TileCells();
    config.borderSize = grid.BorderCells();
    // The border lies on both sides: 64 cells with a border of 5 make 74. It lets erosion and
    // regions take account of ground beyond the tile's edge.
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    Vector3 min, max;
    grid.VoxelBox(tile, min, max);
    rcVcopy(config.bmin, &min.x);
    rcVcopy(config.bmax, &max.x);
    return config;
}

using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Puts the tile's upright boxes into the voxels as spans, and the triangles of the rest into
// the geometry. False when the tile has neither.
bool AddSources(rcContext& context, const NavMeshBuildSettings& settings, const rcConfig& config,
                const NavMeshTileKey& tile, rcHeightfield& solid, Geometry& geometry) {
    const Vector3 min{config.bmin[0], config.bmin[1], config.bmin[2]};
    const Vector3 max{config.bmax[0], config.bmax[1], config.bmax[2]};
    // The geometry outlives the build, so it may still hold the previous tile's triangles.
    geometry.Clear();
    int spans = 0;
    const float walkableCos = std::cos(glm::radians(std::clamp(settings.AgentSlope, 0.0f, 90.0f)));
    for (const NavMeshBuildSource& source : tile.Sources) {
        if (source.Shape == NavMeshBuildSourceShape::Box) {
            const int added = AddUprightBox(context, source, RecastArea(source.Area), config.walkableClimb, solid);
            // Zero counts as handled; only -1 falls through to the triangles.
            if (added >= 0) {
                spans += added;
                continue;
            }
            AddBox(geometry, source, walkableCos, min, max);
        } else {
            AddMesh(geometry, source, walkableCos, min, max);
        }
    }
    return spans > 0 || !geometry.Triangles.empty();
}

// Also runs when the tile has only upright boxes; with no triangles the call adds nothing.
void RasteriseTriangles(rcContext& context, const rcConfig& config, const Geometry& geometry, rcHeightfield& solid) {
    Check(rcRasterizeTriangles(&context, geometry.Vertices.data(), static_cast<int>(geometry.Vertices.size() / 3),
                               geometry.Triangles.data(), geometry.Areas.data(),
                               static_cast<int>(geometry.Areas.size()), solid, config.walkableClimb),
          "rasterising");
}

// The order matters: the first filter makes low obstacles walkable where an agent can step onto
// them, and the ledge filter after it must be able to take that back.
void FilterWalkable(rcContext& context, const rcConfig& config, rcHeightfield& solid) {
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, solid);
}

void BuildRegions(rcContext& context, const rcConfig& config, const NavMeshTileKey& tile, rcHeightfield& solid,
                  rcCompactHeightfield& compact) {
    Check(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, solid, compact),
          "the compact heightfield");
    // Only ground at the tile's walkable heights, counted in voxels from the heightfield's floor.
    const int highest = tile.HighCell - tile.LowCell + 1;
    // A span's y is the top of the solid below it, so a floor filling the lowest voxel has 1.
    // Cells 10 to 19 thus accept tops 1 to 10.
    for (int i = 0; i < compact.spanCount; ++i) {
        const int top = compact.spans[i].y;
        if (top < 1 || top > highest) compact.areas[i] = RC_NULL_AREA;
    }
    // Pulls the walkable area back from walls and drops by the agent's radius, so that paths can
    // treat the agent as a point. It must precede the regions, which are built from the areas
    // left.
    Check(rcErodeWalkableArea(&context, config.walkableRadius, compact), "eroding");
    // Layer regions suit small tiles, and need no distance field: about a quarter of the watershed's time.
    Check(rcBuildLayerRegions(&context, compact, config.borderSize, config.minRegionArea), "the regions");
}

void BuildPolygons(rcContext& context, const rcConfig& config, rcCompactHeightfield& compact, rcContourSet& contours,
                   rcPolyMesh& polygons, rcPolyMeshDetail& detail) {
    Check(rcBuildContours(&context, compact, config.maxSimplificationError, config.maxEdgeLen, contours),
          "the contours");
    Check(rcBuildPolyMesh(&context, contours, config.maxVertsPerPoly, polygons), "the polygons");
    // Samples heights from the compact heightfield again, which therefore has to outlive the
    // contours and polygons.
    Check(rcBuildPolyMeshDetail(&context, polygons, compact, config.detailSampleDist, config.detailSampleMaxError,
                                detail),
          "the detail mesh");
}

// One flag bit per area, so an area mask is Detour's include filter.
void FlagAreas(rcPolyMesh& polygons) {
    // Detour's default filter rejects a polygon without flags, so this must run before the Detour
    // data is made. Area 2 is Recast id 3 and gets bit 2, the value 4; the highest id, 16, takes
    // the last bit.
    for (int i = 0; i < polygons.npolys; ++i)
        polygons.flags[i] =
            polygons.areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (polygons.areas[i] - 1));
}

NavMeshTileData MakeDetourData(const NavMeshBuildSettings& settings, const rcConfig& config,
                               const NavMeshTileKey& tile, const rcPolyMesh& polygons,
                               const rcPolyMeshDetail& detail) {
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // World units here, unlike the voxel counts of the same names in the config.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentClimb;
    params.tileX = tile.X;
    // Detour's tile y is the second axis on the ground, which is z here.
    params.tileY = tile.Z;
    // The polygon mesh's bounds, not the config's: Recast has already taken the border off them,
    // and the vertices are counted from there.
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Check(dtCreateNavMeshData(&params, &data, &size), "the Detour data");
    return NavMeshTileData{data, size, polygons.npolys};
}

}  // namespace

NavMeshTileData BuildNavMeshTile(const NavMeshBuildSettings& settings, const NavMeshTileGrid& grid,
                                 const NavMeshTileKey& tile, const std::atomic<bool>* abandon) {
    // Without a flag the build is never abandoned. The flag guards no other data, so relaxed order
    // is enough. It is read only between steps, and a step once begun runs to its end.
    const auto abandoned = [abandon] { return abandon && abandon->load(std::memory_order_relaxed); };
    const rcConfig config = MakeConfig(settings, grid, tile);
    // False turns off Recast's logging and timers.
    rcContext context{false};
    Heightfield solid{rcAllocHeightfield()};
    Check(rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                              config.ch),
          "the heightfield");
    thread_local Geometry geometry;
    if (!AddSources(context, settings, config, tile, *solid, geometry) || abandoned()) return {};
    RasteriseTriangles(context, config, geometry, *solid);
    FilterWalkable(context, config, *solid);
    if (abandoned()) return {};

    CompactHeightfield compact{rcAllocCompactHeightfield()};
    BuildRegions(context, config, tile, *solid, *compact);
    if (abandoned()) return {};

    ContourSet contours{rcAllocContourSet()};
    PolyMesh polygons{rcAllocPolyMesh()};
    PolyMeshDetail detail{rcAllocPolyMeshDetail()};
    BuildPolygons(context, config, *compact, *contours, *polygons, *detail);
    // Detour refuses to make a tile without polygons, so an empty mesh must return here or it
    // would end as an exception.
    if (polygons->npolys == 0 || abandoned()) return {};
    FlagAreas(*polygons);
    return MakeDetourData(settings, config, tile, *polygons, *detail);
}

}  // namespace engine
