#pragma once

#include <memory>

#include "engine/navigation/build/NavMeshSource.h"

namespace engine {

// Triangles in the object's local space. It stands for a render mesh.
class NavMeshSourceMesh final : public NavMeshSource {
public:
    NavMeshSourceMesh() : NavMeshSource(NavMeshCollectGeometry::RenderMeshes) {}

    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    const NavMeshTriangles& Triangles() const { return *_triangles; }

    void AppendSource(std::vector<NavMeshBuildSource>& sources, int area) const override;
    void ReadEditorData(const ComponentReader& reader);

private:
    std::shared_ptr<const NavMeshTriangles> _triangles = std::make_shared<const NavMeshTriangles>();
};

}  // namespace engine
