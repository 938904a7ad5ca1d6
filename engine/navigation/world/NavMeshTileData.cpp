/*
 * Owns one block from Detour's allocator, so it is released with dtFree.
 */
#include "engine/navigation/world/NavMeshTileData.h"

#include <recastnavigation/DetourAlloc.h>

#include <utility>

namespace engine {

NavMeshTileData::~NavMeshTileData() { dtFree(_data); }

// The source is left null, so the block is freed once.
NavMeshTileData::NavMeshTileData(NavMeshTileData&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _polygons(std::exchange(other._polygons, 0)) {}

// Frees the old block first; the self check keeps that from destroying the data being assigned.
NavMeshTileData& NavMeshTileData::operator=(NavMeshTileData&& other) noexcept {
    if (this != &other) {
        dtFree(_data);
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
        _polygons = std::exchange(other._polygons, 0);
    }
    return *this;
}

}  // namespace engine
