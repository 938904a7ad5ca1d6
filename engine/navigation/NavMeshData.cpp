/*
 * Reads the polygon and tile counts from the tile set, zero without one, and has the navigation
 * system forget destroyed data.
 */
#include "engine/navigation/NavMeshData.h"

#include "engine/navigation/NavMeshTile.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
    if (_system) _system->Forget(*this);
}

int NavMeshData::PolygonCount() const { return _tile ? _tile->PolygonCount() : 0; }

int NavMeshData::TileCount() const { return _tile ? _tile->TileCount() : 0; }

}  // namespace engine
