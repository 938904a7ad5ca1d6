#pragma once

#include "engine/navigation/build/NavMeshSource.h"

namespace engine {

// A solid box; its top is walkable ground. It stands for a box collider.
class NavMeshSourceBox final : public NavMeshSource {
public:
    NavMeshSourceBox() : NavMeshSource(NavMeshCollectGeometry::PhysicsColliders) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center) { _center = center; }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size) { _size = size; }

    void AppendSource(std::vector<NavMeshBuildSource>& sources, int area) const override;
    void ReadEditorData(const ComponentReader& reader);

private:
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};

}  // namespace engine
