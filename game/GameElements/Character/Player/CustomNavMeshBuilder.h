#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/navigation/build/NavMeshBuildMarkup.h"
#include "engine/navigation/world/NavMeshBuildSource.h"
#include "engine/navigation/world/NavMeshData.h"

namespace engine {
class ComponentReader;
class NavMeshSurface;
}  // namespace engine

class PlayerSystem;

// Keeps one navigation-mesh data object in the navigation world and, while a level runs,
// rebuilds it in the background inside a box around the player whenever the player has moved
// far enough from the center of the last rebuild.
class CustomNavMeshBuilder : public engine::Component {
public:
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Activate();
    void Deactivate(bool s);
    engine::FireAndForget BuilderLoop();
    void BuildNavMesh();

    engine::NavMeshSurface* _surface = nullptr;
    float _updateRate = 0.1f;
    float _distanceThreshold = 3.0f;
    engine::Vector3 _navMeshBuildSize{20.0f, 1.0f, 20.0f};
    PlayerSystem* _playerSystem = nullptr;
    std::unique_ptr<engine::NavMeshData> _navMeshData;
    std::vector<engine::NavMeshBuildSource> _sources;
    std::vector<engine::NavMeshBuildMarkup> _markups;
    engine::Vector3 _lastBakeCenter{0.0f};
    float _distanceThresholdSqr = 0.0f;
    engine::CancellationTokenSource _cts;
};
