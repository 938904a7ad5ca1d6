/*
 * Reads its counts from the tile mesh, 0 while there is none, and has its world forget it on
 * destruction.
 */
#include "engine/navigation/world/NavMeshData.h"

#include "engine/navigation/world/NavMeshTile.h"
#include "engine/navigation/world/NavMeshWorld.h"

namespace engine {

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
    if (_world) _world->Forget(*this);
}

int NavMeshData::PolygonCount() const { return _tile ? _tile->PolygonCount() : 0; }

int NavMeshData::TileCount() const { return _tile ? _tile->TileCount() : 0; }

}  // namespace engine
