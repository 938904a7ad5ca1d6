#pragma once

namespace engine {

class Transform;

// Marks an object tree for a build: left out, or given another area than the default.
struct NavMeshBuildMarkup {
    Transform* Root = nullptr;
    bool IgnoreFromBuild = false;
    bool OverrideArea = false;
    int Area = 0;
};

}  // namespace engine
