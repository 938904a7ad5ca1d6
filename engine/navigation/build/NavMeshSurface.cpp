/*
 * Fills the surface's collection filter and build settings from editor data, holding the agent and
 * voxel measures to their ranges.
 */
#include "engine/navigation/build/NavMeshSurface.h"

#include "engine/core/SceneAssembler.h"

namespace engine {

void NavMeshSurface::ReadEditorData(const ComponentReader& reader) {
    reader.Value("layerMask", _layerMask);
    reader.Value("useGeometry", _useGeometry);
    reader.Value("defaultArea", _defaultArea);
    reader.Value("agentTypeID", _settings.AgentTypeID);
    reader.Value("agentRadius", _settings.AgentRadius, AtLeast(0.0f));
    reader.Value("agentHeight", _settings.AgentHeight, AtLeast(0.0f));
    reader.Value("agentClimb", _settings.AgentClimb, AtLeast(0.0f));
    reader.Value("agentSlope", _settings.AgentSlope, Between(0.0f, 90.0f));
    // The build divides by both.
    reader.Value("voxelSize", _settings.VoxelSize, Above(0.0f));
    reader.Value("voxelHeight", _settings.VoxelHeight, Above(0.0f));
    reader.Value("minRegionArea", _settings.MinRegionArea, AtLeast(0.0f));
    // Counted in voxels, not world units, and read without a range, which the next check supplies.
    reader.Value("tileSize", _settings.TileSize);
    // Tests the value the settings hold after the read, whether or not the data named one.
    if (_settings.TileSize < 1) reader.Fields().Fail("tileSize", "must be at least 1 voxel");
}

}  // namespace engine
