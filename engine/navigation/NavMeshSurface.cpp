/*
 * Reads the authored layer mask, geometry kind, default area and build settings into the surface,
 * then checks the tile size.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void NavMeshSurface::ReadEditorData(const ComponentReader& reader) {
    reader.Value("layerMask", _layerMask);
    reader.Value("useGeometry", _useGeometry);
    reader.Value("defaultArea", _defaultArea);
    reader.Value("agentTypeID", _settings.AgentTypeID);
    reader.Value("agentRadius", _settings.AgentRadius);
    reader.Value("agentHeight", _settings.AgentHeight);
    reader.Value("agentClimb", _settings.AgentClimb);
    reader.Value("agentSlope", _settings.AgentSlope);
    reader.Value("voxelSize", _settings.VoxelSize);
    reader.Value("voxelHeight", _settings.VoxelHeight);
    reader.Value("minRegionArea", _settings.MinRegionArea);
    reader.Value("tileSize", _settings.TileSize);
    // A tile of no voxels would have no width. The check looks at the stored value after the read,
    // wherever that value came from.
    if (_settings.TileSize < 1) reader.Fields().Fail("tileSize", "must be at least 1 voxel");
}

}  // namespace engine
