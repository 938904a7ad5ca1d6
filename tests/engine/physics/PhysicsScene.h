/*
 * Gives the physics tests a scene that is loaded from the start, short calls to fill it and
 * queries that answer with object names instead of pointers. The shape builders go through Object,
 * then add the collider and size it; the queries go through the static Physics functions, which
 * are not handed an engine. Returned references point into the engine held here, so they must not
 * be used after the PhysicsScene is gone.
 */
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeCollider.h"

// A loaded scene to place colliders in and query, with the names of what the queries find.
class PhysicsScene {
public:
    PhysicsScene() { _engine.GetScene().Load(); }

    engine::Engine& GetEngine() { return _engine; }
    engine::Scene& GetScene() { return _engine.GetScene(); }

    engine::GameObject& Object(const std::string& name, engine::Vector3 position, int layer = 0,
                               engine::Transform* parent = nullptr) {
        engine::GameObject& object = GetScene().CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object;
    }

    engine::SphereCollider& Sphere(const std::string& name, engine::Vector3 position, float radius, int layer = 0) {
        // The collider joins an already loaded scene at its default size and is resized
        // afterwards, so the tests rely on a size change counting at the next query.
        auto& sphere = Object(name, position, layer).AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }

    engine::BoxCollider& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size, int layer = 0) {
        auto& box = Object(name, position, layer).AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // The height is measured from tip to tip, caps included: radius 0.5 and height 4 put the tips
    // 2 from the center.
    engine::CapsuleCollider& Capsule(const std::string& name, engine::Vector3 position, float radius, float height,
                                     int layer = 0) {
        auto& capsule = Object(name, position, layer).AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        return capsule;
    }

    // The names of the colliders an overlap finds, sorted.
    std::vector<std::string> Overlap(engine::Vector3 center, float radius,
                                     int layerMask = engine::Physics::ALL_LAYERS) {
        // A query that touches more than 256 colliders would be cut off here without notice.
        std::array<engine::Collider*, 256> found{};
        const int count = engine::Physics::OverlapSphereNonAlloc(center, radius, found, layerMask);
        std::vector<std::string> names;
        // Repeated names are kept, so a collider reported twice makes a comparison fail.
        for (int i = 0; i < count; ++i) names.push_back(found[static_cast<std::size_t>(i)]->GetGameObject().Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The name of the collider the ray hits first, or "" for a miss.
    std::string FirstHit(engine::Vector3 origin, engine::Vector3 direction,
                         float maxDistance = engine::PhysicsWorld::INFINITE_DISTANCE,
                         int layerMask = engine::Physics::ALL_LAYERS) {
        engine::RaycastHit hit;
        // An object with an empty name would look like a miss, so give names to what rays may hit.
        if (!engine::Physics::Raycast(origin, direction, hit, maxDistance, layerMask)) return "";
        return hit.Collider->GetGameObject().Name();
    }

private:
    engine::Engine _engine;
};
