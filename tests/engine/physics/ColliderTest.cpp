/*
 * Checks the world bounds of sphere, capsule and box colliders against corners worked out by hand,
 * and that a collider shows its component's enabled flag and its object's layer. A bounds case
 * carries a function that builds the shape in a PhysicsScene, and the loop gives it a new scene,
 * so shapes of other cases cannot interfere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsScene.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

// Build returns a reference to a collider owned by the scene passed in, so that scene must outlive
// the use of it. Min and Max are the expected world corners.
struct BoundsCase {
    const char* Name;
    std::function<Collider&(PhysicsScene&)> Build;
    Vector3 Min;
    Vector3 Max;
};

TEST(Collider, BoundsEncloseTheShapeAsPlaced) {
    const float r2 = std::sqrt(2.0f);
    const BoundsCase cases[] = {
        {"sphere scaled by its largest axis",
         [](PhysicsScene& s) -> Collider& {
             auto& c = s.Sphere("S", {1, 2, 3}, 1);
             // The scale's sign is dropped and the largest axis wins: radius 1 becomes 2, so y
             // runs from 2 - 2 = 0 to 2 + 2 = 4.
             c.GetTransform().SetLocalScale({1, -2, 1});
             return c;
         },
         {-1, 0, 1},
         {3, 4, 5}},
        {"lying capsule",
         [](PhysicsScene& s) -> Collider& {
             auto& c = s.Capsule("C", {0, 0, 0}, 0.5f, 4);
             c.GetTransform().SetRotation(Math::Euler(0, 0, 90));
             return c;
         },
         {-2, -0.5f, -0.5f},
         {2, 0.5f, 0.5f}},
        {"capsule shorter than its diameter is a ball",
         [](PhysicsScene& s) -> Collider& { return s.Capsule("C", {0, 0, 0}, 1, 1); }, {-1, -1, -1}, {1, 1, 1}},
        {"capsule radius by the x and z scales, height by y",
         [](PhysicsScene& s) -> Collider& {
             auto& c = s.Capsule("C", {0, 0, 0}, 0.5f, 2);
             // The larger of x and z scales the radius, 0.5 * 2 = 1, and y scales the height, 2 *
             // 3 = 6, which is 3 up and 3 down.
             c.GetTransform().SetLocalScale({2, 3, 1});
             return c;
         },
         {-1, -3, -1},
         {1, 3, 1}},
        {"turned box",
         [](PhysicsScene& s) -> Collider& {
             auto& c = s.Box("B", {0, 0, 0}, {2, 2, 2});
             c.GetTransform().SetRotation(Math::Euler(0, 45, 0));
             return c;
         },
         {-r2, -1, -r2},
         {r2, 1, r2}},
        {"box center turned with the object",
         [](PhysicsScene& s) -> Collider& {
             auto& c = s.Box("B", {0, 0, 0}, {1, 1, 1});
             c.SetCenter({1, 0, 0});
             // The turn takes local +x to world -z, so the center lands at (0, 0, -1) and z runs
             // from -1.5 to -0.5.
             c.GetTransform().SetRotation(Math::Euler(0, 90, 0));
             return c;
         },
         {-0.5f, -0.5f, -1.5f},
         {0.5f, 0.5f, -0.5f}},
    };
    for (const BoundsCase& c : cases) {
        PhysicsScene scene;
        const Bounds bounds = c.Build(scene).GetBounds();
        EXPECT_NEAR(Math::Distance(bounds.Min, c.Min), 0.0f, 1e-5f) << c.Name;
        EXPECT_NEAR(Math::Distance(bounds.Max, c.Max), 0.0f, 1e-5f) << c.Name;
    }
}

TEST(Collider, TheSwitchIsTheComponentsEnabledFlagAndTheLayerTheObjects) {
    PhysicsScene scene;
    SphereCollider& sphere = scene.Sphere("S", {0, 0, 0}, 1, 6);
    EXPECT_TRUE(sphere.Enabled());
    EXPECT_EQ(sphere.Layer(), 6);
    sphere.SetEnabled(false);
    EXPECT_FALSE(sphere.Enabled());
    EXPECT_FALSE(sphere.IsActiveAndEnabled());
    // Switching off takes the collider out of the world's count, not just out of query results.
    EXPECT_EQ(scene.GetEngine().System<PhysicsWorld>().ColliderCount(), 0);
}

}  // namespace
