#include "engine/navigation/NavMeshTile.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr int MAX_VERTS_PER_POLY = 6;
constexpr float MAX_EDGE_LENGTH = 12.0f;
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
constexpr float MERGE_REGION_AREA = 20.0f;
constexpr int MAX_AREA_INDEX = 15;  // Detour's polygon flags have 16 bits, one per area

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

struct Geometry {
    std::vector<float> Vertices;
    std::vector<int> Triangles;
    std::vector<unsigned char> Areas;
};

Vector3 Apply(const glm::mat4& m, Vector3 p) { return Vector3{m * glm::vec4{p, 1.0f}}; }

bool Overlaps(Vector3 min, Vector3 max, Vector3 boundsMin, Vector3 boundsMax) {
    return min.x <= boundsMax.x && max.x >= boundsMin.x && min.y <= boundsMax.y && max.y >= boundsMin.y &&
           min.z <= boundsMax.z && max.z >= boundsMin.z;
}

// Adds the triangles of a source when any part of it lies in the bounds. The walkable test
// ignores winding, so authored ground works either way round.
void AddTriangles(Geometry& geometry, const std::vector<Vector3>& world, const std::vector<int>& indices, int area,
                  float walkableCos, Vector3 boundsMin, Vector3 boundsMax) {
    if (world.empty()) return;
    Vector3 min = world.front();
    Vector3 max = world.front();
    for (Vector3 v : world) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
    if (!Overlaps(min, max, boundsMin, boundsMax)) return;

    const int base = static_cast<int>(geometry.Vertices.size() / 3);
    for (Vector3 v : world) geometry.Vertices.insert(geometry.Vertices.end(), {v.x, v.y, v.z});
    const auto recastArea = static_cast<unsigned char>(std::clamp(area, 0, MAX_AREA_INDEX) + 1);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int count = static_cast<int>(world.size());
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            throw std::invalid_argument("A navigation-mesh source has a triangle index out of range.");
        const Vector3 normal = Math::Normalize(
            Math::Cross(world[static_cast<std::size_t>(b)] - world[static_cast<std::size_t>(a)],
                        world[static_cast<std::size_t>(c)] - world[static_cast<std::size_t>(a)]));
        geometry.Triangles.insert(geometry.Triangles.end(), {base + a, base + b, base + c});
        geometry.Areas.push_back(std::abs(normal.y) >= walkableCos ? recastArea : RC_NULL_AREA);
    }
}

void AddBox(Geometry& geometry, const NavMeshBuildSource& source, float walkableCos, Vector3 min, Vector3 max) {
    static const int FACES[] = {
        0, 1, 2, 0, 2, 3,  // bottom
        4, 6, 5, 4, 7, 6,  // top
        0, 4, 5, 0, 5, 1,  // -z
        3, 2, 6, 3, 6, 7,  // +z
        0, 3, 7, 0, 7, 4,  // -x
        1, 5, 6, 1, 6, 2,  // +x
    };
    const Vector3 h = source.Size * 0.5f;
    std::vector<Vector3> corners;
    corners.reserve(8);
    for (float y : {-h.y, h.y})
        for (Vector3 c : {Vector3{-h.x, y, -h.z}, Vector3{h.x, y, -h.z}, Vector3{h.x, y, h.z}, Vector3{-h.x, y, h.z}})
            corners.push_back(Apply(source.Transform, c));
    AddTriangles(geometry, corners, std::vector<int>(std::begin(FACES), std::end(FACES)), source.Area, walkableCos,
                 min, max);
}

void AddMesh(Geometry& geometry, const NavMeshBuildSource& source, float walkableCos, Vector3 min, Vector3 max) {
    if (!source.Mesh) return;
    std::vector<Vector3> world;
    world.reserve(source.Mesh->Vertices.size());
    for (Vector3 v : source.Mesh->Vertices) world.push_back(Apply(source.Transform, v));
    AddTriangles(geometry, world, source.Mesh->Indices, source.Area, walkableCos, min, max);
}

void Check(bool ok, const char* step) {
    if (!ok) throw std::runtime_error(std::string{"Navigation-mesh build failed at "} + step + ".");
}

}  // namespace

NavMeshTile::NavMeshTile(dtNavMesh* mesh, dtNavMeshQuery* query, NavMeshBounds bounds, int polygonCount)
    : _mesh(mesh), _query(query), _bounds(bounds), _polygonCount(polygonCount) {}

NavMeshTile::~NavMeshTile() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMeshTile> NavMeshTile::Build(const NavMeshBuildSettings& settings,
                                                const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds,
                                                const std::atomic<bool>* abandon) {
    const auto abandoned = [abandon] { return abandon && abandon->load(std::memory_order_relaxed); };
    const float cs = std::max(settings.VoxelSize, 0.01f);
    const float ch = std::max(settings.VoxelHeight, 0.01f);
    const Vector3 boxMin = bounds.Min();
    const Vector3 boxMax = bounds.Max();
    if (boxMax.x - boxMin.x < cs || boxMax.z - boxMin.z < cs) return nullptr;
    // The voxels reach an agent's height above the box, so that what stands on the ground
    // inside it is seen to its full height; only ground inside the box becomes walkable.
    Vector3 min = boxMin;
    Vector3 max = boxMax;
    min.y -= ch;
    max.y += std::max(settings.AgentHeight, 0.0f) + ch;

    Geometry geometry;
    const float walkableCos = std::cos(glm::radians(std::clamp(settings.AgentSlope, 0.0f, 90.0f)));
    for (const NavMeshBuildSource& source : sources) {
        if (source.Shape == NavMeshBuildSourceShape::Box)
            AddBox(geometry, source, walkableCos, min, max);
        else
            AddMesh(geometry, source, walkableCos, min, max);
    }
    if (geometry.Triangles.empty() || abandoned()) return nullptr;

    rcConfig config{};
    config.cs = cs;
    config.ch = ch;
    config.walkableSlopeAngle = settings.AgentSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.AgentClimb / ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / cs));
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / cs);
    config.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    config.minRegionArea = static_cast<int>(settings.MinRegionArea / (cs * cs));
    config.mergeRegionArea = static_cast<int>(MERGE_REGION_AREA / (cs * cs));
    config.maxVertsPerPoly = MAX_VERTS_PER_POLY;
    config.detailSampleDist = cs * 6.0f;
    config.detailSampleMaxError = ch;
    rcVcopy(config.bmin, &min.x);
    rcVcopy(config.bmax, &max.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context{false};
    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    Check(rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                              config.ch),
          "the heightfield");
    Check(rcRasterizeTriangles(&context, geometry.Vertices.data(), static_cast<int>(geometry.Vertices.size() / 3),
                               geometry.Triangles.data(), geometry.Areas.data(),
                               static_cast<int>(geometry.Areas.size()), *solid, config.walkableClimb),
          "rasterising");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);
    if (abandoned()) return nullptr;

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    Check(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact),
          "the compact heightfield");
    for (int i = 0; i < compact->spanCount; ++i) {
        const float top = config.bmin[1] + static_cast<float>(compact->spans[i].y) * config.ch;
        if (top < boxMin.y || top > boxMax.y) compact->areas[i] = RC_NULL_AREA;
    }
    Check(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "eroding");
    Check(rcBuildDistanceField(&context, *compact), "the distance field");
    Check(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea), "the regions");
    if (abandoned()) return nullptr;

    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Check(rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours),
          "the contours");
    Owned<rcPolyMesh, rcFreePolyMesh> polygons{rcAllocPolyMesh()};
    Check(rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons), "the polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    Check(rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist, config.detailSampleMaxError,
                                *detail),
          "the detail mesh");
    if (polygons->npolys == 0 || abandoned()) return nullptr;

    // One flag bit per area, so an area mask is Detour's include filter.
    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] =
            polygons->areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1u << (polygons->areas[i] - 1));

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    Check(dtCreateNavMeshData(&params, &data, &dataSize), "the Detour data");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        throw std::bad_alloc{};
    }
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        throw std::runtime_error("Navigation-mesh build failed at the Detour mesh.");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, MAX_SEARCH_NODES))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        throw std::runtime_error("Navigation-mesh build failed at the Detour query.");
    }
    return std::make_unique<NavMeshTile>(mesh, query, bounds, polygons->npolys);
}

}  // namespace engine
