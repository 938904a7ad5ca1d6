#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/build/NavMeshSourceBox.h"
#include "engine/navigation/world/NavMeshData.h"

// An engine with ground boxes and one data object in the navigation world, driven at 60 fps.
class NavigationWorld {
public:
    static constexpr float DT = 1.0f / 60.0f;
    // Frames are cheap, so each one also gives the build thread a moment; the cap is generous.
    static constexpr int MAX_FRAMES = 30000;

    NavigationWorld() { Instance = engine::NavMesh::AddNavMeshData(Data); }

    engine::Scene& Scene() { return Engine.GetScene(); }
    engine::NavigationSystem& Navigation() { return Engine.System<engine::NavigationSystem>(); }

    // A solid box whose top lies at y = 0, spanning x and z from min to max.
    engine::NavMeshSourceBox& AddGround(float minX, float minZ, float maxX, float maxZ, int layer = 0) {
        engine::GameObject& object = Scene().CreateGameObject("Ground", Root);
        object.SetLayer(layer);
        object.GetTransform().SetPosition({(minX + maxX) * 0.5f, -0.5f, (minZ + maxZ) * 0.5f});
        auto& box = object.AddComponent<engine::NavMeshSourceBox>();
        box.SetSize({maxX - minX, 1.0f, maxZ - minZ});
        return box;
    }

    std::vector<engine::NavMeshBuildSource> Sources() {
        std::vector<engine::NavMeshBuildSource> sources;
        engine::NavMeshBuilder::CollectSources(Root, -1, engine::NavMeshCollectGeometry::PhysicsColliders,
                                               0, {}, sources);
        return sources;
    }

    engine::NavMeshBuildOperation BuildAsync(engine::NavMeshBounds bounds) {
        return engine::NavMeshBuilder::UpdateNavMeshDataAsync(Data, Settings, Sources(), bounds);
    }

    // Frames until the operation is done; false when it never was.
    bool TickUntilDone(const engine::NavMeshBuildOperation& operation) {
        return TickUntil([&] { return operation.IsDone(); });
    }

    bool TickUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < MAX_FRAMES; ++frame) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            Engine.Tick(DT);
        }
        return condition();
    }

    void Build(engine::NavMeshBounds bounds) {
        engine::NavMeshBuilder::UpdateNavMeshData(Data, Settings, Sources(), bounds);
    }

    engine::Engine Engine;
    engine::NavMeshData Data;
    engine::NavMeshDataInstance Instance;
    engine::NavMeshBuildSettings Settings;
    engine::Transform* Root = &Engine.GetScene().CreateGameObject("Level").GetTransform();
};
