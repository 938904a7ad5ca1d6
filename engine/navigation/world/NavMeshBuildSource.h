#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Math.h"

namespace engine {

class Component;

enum class NavMeshBuildSourceShape : int { Box = 0, Mesh = 1 };

// Triangles in the source object's local space; shared, never changed once made, so a
// background build can read them while the scene goes on.
struct NavMeshTriangles {
    std::vector<Vector3> Vertices;
    std::vector<int> Indices;  // three per triangle
};

// One item of geometry for a build, copied out of the scene so the build needs nothing else.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape Shape = NavMeshBuildSourceShape::Box;
    glm::mat4 Transform{1.0f};  // local to world
    Vector3 Size{1.0f};         // a box's full size, centred on its local origin
    std::shared_ptr<const NavMeshTriangles> Mesh;
    int Area = 0;
    const Component* SourceComponent = nullptr;  // for the main thread only

    Vector3 ToWorld(Vector3 local) const { return Vector3{Transform * glm::vec4{local, 1.0f}}; }
};

}  // namespace engine
