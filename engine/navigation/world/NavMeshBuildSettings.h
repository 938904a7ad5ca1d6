#pragma once

namespace engine {

// How a build turns geometry into walkable polygons: the agent it is made for and the voxel grid.
struct NavMeshBuildSettings {
    int AgentTypeID = 0;
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    float AgentClimb = 0.4f;   // the highest step the agent walks up
    float AgentSlope = 45.0f;  // degrees; steeper ground is not walkable
    float VoxelSize = 0.1666667f;  // horizontal cell size
    float VoxelHeight = 0.1f;
    float MinRegionArea = 2.0f;  // square units; smaller islands are dropped
    // Voxels along the side of a tile; a move of the build box rebuilds only the tiles it changes.
    int TileSize = 32;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
