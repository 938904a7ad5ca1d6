#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/build/NavMeshCollectGeometry.h"
#include "engine/navigation/world/NavMeshBuildSettings.h"

namespace engine {

class ComponentReader;

// The authored description of a navigation mesh: which objects count as ground (by layer and
// kind of geometry), the area they get and how the mesh is built.
class NavMeshSurface final : public Component {
public:
    static constexpr int ALL_LAYERS = -1;

    int LayerMask() const { return _layerMask; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    NavMeshCollectGeometry UseGeometry() const { return _useGeometry; }
    void SetUseGeometry(NavMeshCollectGeometry geometry) { _useGeometry = geometry; }
    int DefaultArea() const { return _defaultArea; }
    void SetDefaultArea(int area) { _defaultArea = area; }
    int AgentTypeID() const { return _settings.AgentTypeID; }

    NavMeshBuildSettings GetBuildSettings() const { return _settings; }
    void SetBuildSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

    void ReadEditorData(const ComponentReader& reader);

private:
    int _layerMask = ALL_LAYERS;
    NavMeshCollectGeometry _useGeometry = NavMeshCollectGeometry::RenderMeshes;
    int _defaultArea = 0;
    NavMeshBuildSettings _settings;
};

}  // namespace engine
