#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/build/NavMeshCollectGeometry.h"
#include "engine/navigation/world/NavMeshBuildSource.h"

namespace engine {

class ComponentReader;

// Walkable geometry on an object, for navigation-mesh builds that collect its kind and the
// object's layer.
class NavMeshSource : public Component {
public:
    NavMeshCollectGeometry Geometry() const { return _geometry; }
    void SetGeometry(NavMeshCollectGeometry geometry) { _geometry = geometry; }

    // Appends the geometry in world space, with the given area.
    virtual void AppendSource(std::vector<NavMeshBuildSource>& sources, int area) const = 0;

protected:
    explicit NavMeshSource(NavMeshCollectGeometry geometry) : _geometry(geometry) {}
    void ReadGeometry(const ComponentReader& reader);

private:
    NavMeshCollectGeometry _geometry;
};

}  // namespace engine
