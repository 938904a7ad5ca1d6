#pragma once

namespace engine {

// The Detour data of one tile, as a build thread makes it; empty when nothing in the tile is
// walkable. The mesh that takes the tile takes the data with it.
class NavMeshTileData {
public:
    NavMeshTileData() = default;
    // Takes the data Detour made, of `size` bytes.
    NavMeshTileData(unsigned char* data, int size, int polygons) : _data(data), _size(size), _polygons(polygons) {}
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

private:
    unsigned char* _data = nullptr;
    int _size = 0;
    int _polygons = 0;
};

}  // namespace engine
