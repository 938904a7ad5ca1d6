#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/world/NavMeshBounds.h"
#include "engine/navigation/world/NavMeshBuildSettings.h"
#include "engine/navigation/world/NavMeshPath.h"

namespace engine {

class NavMeshData;
class NavMeshTile;

// Where a point lies on the navigation world: the mesh, the polygon and the nearest point.
struct NavMeshLocation {
    const NavMeshTile* Tile = nullptr;
    std::uint64_t Polygon = 0;
    Vector3 Point{0.0f};
    explicit operator bool() const { return Tile != nullptr; }
};

// Keeps data objects of the world beyond its list, and lets go of one that goes away.
class NavMeshDataHolder {
public:
    virtual void Forget(const NavMeshData& data) = 0;

protected:
    ~NavMeshDataHolder() = default;
};

// The data objects added to the navigation world, and the queries over their meshes. Every
// change of the walkable world, data added, removed or rebuilt, changes its version.
class NavMeshWorld {
public:
    NavMeshWorld() = default;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    int Add(NavMeshData& data);
    bool Contains(int instanceId) const;
    void Remove(int instanceId);
    // The data objects in the world, in the order added.
    std::vector<const NavMeshData*> WorldData() const;
    std::uint64_t WorldVersion() const { return _worldVersion; }
    // Takes every data object out, as the engine shuts down.
    void Clear();

    // The one told of data objects that go away while it holds them.
    void SetHolder(NavMeshDataHolder& holder) { _holder = &holder; }
    // The data tells this world when it goes away, even while it is not in it.
    void Watch(NavMeshData& data);
    void Unwatch(NavMeshData& data);
    // For a data object that is going away.
    void Forget(NavMeshData& data);

    // The data's mesh, made anew when tiles of these settings and this many do not fit it.
    // The world changes first, so that no polygon found before is trusted even if placing a
    // tile in it fails.
    NavMeshTile& MeshFor(NavMeshData& data, const NavMeshBuildSettings& settings, int tiles);
    // Marks the data as rebuilt from the box.
    void Rebuilt(NavMeshData& data, NavMeshBounds bounds);
    static const NavMeshTile* MeshOf(const NavMeshData& data);

    // The nearest polygon point within the half-extents of the point, over all data.
    NavMeshLocation Locate(Vector3 point, Vector3 halfExtents, int areaMask) const;
    bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance, int areaMask) const;
    // What SamplePosition finds, with its polygon; none where it finds nothing.
    NavMeshLocation Sample(Vector3 source, float maxDistance, int areaMask) const;
    // The world's one mesh with polygons, when it has one only and every polygon of it lies
    // level at one height.
    const NavMeshTile* LevelMesh() const;
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) const;
    // From where the source was found already, as an agent standing on the mesh knows it.
    bool CalculatePath(const NavMeshLocation& start, Vector3 target, int areaMask, NavMeshPath& path) const;

private:
    struct Entry {
        int Id;
        NavMeshData* Data;
    };

    std::vector<Entry> _world;
    NavMeshDataHolder* _holder = nullptr;
    std::uint64_t _worldVersion = 1;
    int _nextId = 1;
};

}  // namespace engine
