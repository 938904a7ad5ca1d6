#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshBounds.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// The Detour mesh and query object of one build. Made on the thread that builds it, then
// handed to the main thread, which alone queries it.
class NavMeshTile {
public:
    static constexpr int MAX_SEARCH_NODES = 2048;

    NavMeshTile(dtNavMesh* mesh, dtNavMeshQuery* query, NavMeshBounds bounds, int polygonCount);
    ~NavMeshTile();
    NavMeshTile(const NavMeshTile&) = delete;
    NavMeshTile& operator=(const NavMeshTile&) = delete;

    const dtNavMesh& Mesh() const { return *_mesh; }
    const dtNavMeshQuery& Query() const { return *_query; }
    NavMeshBounds Bounds() const { return _bounds; }
    int PolygonCount() const { return _polygonCount; }

    // Runs Recast over the sources inside the bounds. Null when nothing walkable lies there
    // or when `abandon` was set meanwhile; throws when Recast or Detour fail.
    static std::unique_ptr<NavMeshTile> Build(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBuildSource>& sources, NavMeshBounds bounds,
                                              const std::atomic<bool>* abandon = nullptr);

private:
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query;
    NavMeshBounds _bounds;
    int _polygonCount;
};

}  // namespace engine
