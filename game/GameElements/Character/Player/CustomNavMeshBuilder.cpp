/*
 * Keeps a patch of navigation mesh under the moving player. Awake registers a single data object
 * with the navigation world, and later builds update that same object. The level start launches
 * BuilderLoop, which compares the player's position with the last build center at each tick and
 * calls BuildNavMesh once the threshold is reached. Level end, disabling and destruction stop the
 * loop through the shared cancellation source, which Activate renews for the next level.
 */
#include "GameElements/Character/Player/CustomNavMeshBuilder.h"

#include <stdexcept>
#include <string>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/build/NavMeshSurface.h"
#include "engine/resources/VectorField.h"

void CustomNavMeshBuilder::Awake() {
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();
    // Squared once so that the loop compares without a square root: a threshold of 3 becomes 9,
    // and a move of (2, 0, 2), squared 8, does not rebuild yet.
    _distanceThresholdSqr = _distanceThreshold * _distanceThreshold;
    _sources.clear();
    _markups.clear();
    _navMeshData = std::make_unique<engine::NavMeshData>();
    engine::NavMesh::AddNavMeshData(*_navMeshData);
}

void CustomNavMeshBuilder::OnEnable() {
    Events::GameStates::OnLevelStarted.Subscribe<&CustomNavMeshBuilder::Activate>(this);
    Events::GameStates::OnLevelEnd.Subscribe<&CustomNavMeshBuilder::Deactivate>(this);
}

void CustomNavMeshBuilder::OnDisable() {
    Events::GameStates::OnLevelStarted.Unsubscribe<&CustomNavMeshBuilder::Activate>(this);
    Events::GameStates::OnLevelEnd.Unsubscribe<&CustomNavMeshBuilder::Deactivate>(this);
    // It no longer hears the level end, which would stop the loop.
    _cts.Cancel();
}

// The loop's waits must not outlive this object.
void CustomNavMeshBuilder::OnDestroy() { _cts.Cancel(); }

void CustomNavMeshBuilder::Activate() {
    _cts = engine::CancellationTokenSource{};
    BuilderLoop();
}

// The event's flag is ignored: the loop stops whatever value the level end carries.
void CustomNavMeshBuilder::Deactivate(bool /*s*/) { _cts.Cancel(); }

engine::FireAndForget CustomNavMeshBuilder::BuilderLoop() {
    while (!_cts.IsCancellationRequested()) {
        const engine::Vector3 p = _playerSystem->Position();
        if (engine::Math::SqrMagnitude(p - _lastBakeCenter) >= _distanceThresholdSqr) {
            BuildNavMesh();
            _lastBakeCenter = _playerSystem->Position();
        }
        co_await engine::Delay(_updateRate, _cts.Token());
    }
}

void CustomNavMeshBuilder::BuildNavMesh() {
    const engine::Vector3 c = _playerSystem->Position();
    if (!_surface)
        throw std::logic_error("NullReferenceException: CustomNavMeshBuilder has no navigation-mesh surface.");
    // Sources are collected for every build with the surface's own layer mask, geometry choice and
    // default area, so the scene's current state goes in.
    engine::NavMeshBuilder::CollectSources(&GetTransform(), _surface->LayerMask(), _surface->UseGeometry(),
                                           _surface->DefaultArea(), _markups, _sources);
    const engine::NavMeshBuildSettings settings = _surface->GetBuildSettings();
    // The default box of 20 by 1 by 20 reaches 10 to each side of the player, so after a move just
    // short of the default threshold of 3 about 7 remain ahead.
    engine::NavMeshBuilder::UpdateNavMeshDataAsync(*_navMeshData, settings, _sources,
                                                   engine::NavMeshBounds{c, _navMeshBuildSize});
}

void CustomNavMeshBuilder::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Link("_surface", _surface, true);
    // The loop waits this long between its checks; no wait would check without end.
    reader.Value("_updateRate", _updateRate, engine::Above(0.0f));
    // Zero is allowed and makes the loop rebuild at every check, since its comparison is >=.
    reader.Value("_distanceThreshold", _distanceThreshold, engine::AtLeast(0.0f));
    _navMeshBuildSize =
        engine::ReadVector3(reader.Fields(), "_navMeshBuildSize", _navMeshBuildSize, engine::Above(0.0f));
    // How many tiles the box covers depends on the surface's voxel and tile sizes.
    const engine::AssetReader fields = reader.Fields();
    // The lambda holds its own copy of the fields, so it does not depend on this call's locals. A
    // missing surface is passed over here; BuildNavMesh throws for it.
    reader.Check([this, fields] {
        if (!_surface) return;
        const std::string problem =
            engine::NavMeshBuilder::BoxTooLarge(_surface->GetBuildSettings(), _navMeshBuildSize);
        if (!problem.empty()) fields.Fail("_navMeshBuildSize", "is too large: the box " + problem);
    });
}
