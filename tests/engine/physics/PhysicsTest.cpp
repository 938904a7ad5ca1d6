/*
 * Tests sphere overlaps and ray casts, and how both follow changes to the world: moves, new
 * shapes, layers, switching off and destruction. Table-driven tests list shapes or rays with
 * hand-computed results; the others change a scene step by step and ask again after each step. The
 * order of those steps matters, as a query made before a change shows whether anything remembered
 * from it spoils the next answer. Nearly all scenes come from PhysicsScene, which is already
 * loaded.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsScene.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;
constexpr int ENEMY_LAYER = 6;
// Layer n is bit n of a mask, so layer 6 gives 64.
constexpr int ENEMY_MASK = 1 << ENEMY_LAYER;

// ---- Sphere overlap ----

struct ShapeCase {
    const char* Name;
    std::function<void(PhysicsScene&)> Build;  // places an object named "Target"
    Vector3 Center;
    float Radius;
    bool Found;
};

TEST(PhysicsOverlap, FindsShapesThatTouchTheSphereAndNothingBeyond) {
    // Captures by copy, because the returned function runs later, in the loop, when these
    // parameters no longer exist.
    auto sphere = [](Vector3 at, float radius) { return [=](PhysicsScene& s) { s.Sphere("Target", at, radius); }; };
    auto capsule = [](Vector3 euler) {
        return [=](PhysicsScene& s) {
            // Radius 0.5 and height 4 put the tips at 2 and end the straight side at 1.5 from the
            // center.
            s.Capsule("Target", Vectors::Zero, 0.5f, 4.0f).GetTransform().SetRotation(Math::Euler(euler));
        };
    };
    auto box = [](Vector3 euler, Vector3 scale) {
        return [=](PhysicsScene& s) {
            Transform& t = s.Box("Target", Vectors::Zero, {2, 2, 2}).GetTransform();
            t.SetRotation(Math::Euler(euler));
            t.SetLocalScale(scale);
        };
    };
    const Vector3 upright{0, 0, 0};
    const Vector3 lying{0, 0, 90};  // the capsule's axis along x
    // Puts a box edge on the x axis at about 1.414. A query of radius 1 at 2.3 reaches in to 1.3
    // and touches it; one at 2.5 stops at 1.5 and does not.
    const Vector3 turned{0, 45, 0};
    // Touching counts as found: the sphere at 3 with radius 1 begins at 2, exactly the query's
    // reach. The box corner case is 0.8 away on both x and y, so about 1.13 in a straight line,
    // beyond radius 1. Testing the axes one by one would wrongly find it.
    const ShapeCase cases[] = {
        {"sphere just touching", sphere({3, 0, 0}, 1), {0, 0, 0}, 2, true},
        {"sphere just apart", sphere({3.01f, 0, 0}, 1), {0, 0, 0}, 2, false},
        {"sphere inside the query", sphere({0.5f, 0, 0}, 0.1f), {0, 0, 0}, 2, true},
        {"query inside the sphere", sphere({0, 0, 0}, 5), {1, 0, 0}, 0.1f, true},
        {"sphere, zero query radius on its surface", sphere({0, 0, 0}, 1), {0, 1, 0}, 0, true},
        {"capsule side in reach", capsule(upright), {1.4f, 0.7f, 0}, 1, true},
        {"capsule side out of reach", capsule(upright), {1.6f, 0.7f, 0}, 1, false},
        {"capsule tip in reach", capsule(upright), {0, 2.9f, 0}, 1, true},
        {"capsule tip out of reach", capsule(upright), {0, 3.1f, 0}, 1, false},
        {"lying capsule tip in reach", capsule(lying), {2.9f, 0, 0}, 1, true},
        {"lying capsule tip out of reach", capsule(lying), {3.1f, 0, 0}, 1, false},
        {"lying capsule is low", capsule(lying), {0, 1.6f, 0}, 1, false},
        {"box face touching", box(upright, {1, 1, 1}), {2.5f, 0, 0}, 1.5f, true},
        {"box face apart", box(upright, {1, 1, 1}), {2.6f, 0, 0}, 1.5f, false},
        {"box corner apart", box(upright, {1, 1, 1}), {1.8f, 1.8f, 0}, 1, false},
        {"turned box corner in reach", box(turned, {1, 1, 1}), {2.3f, 0, 0}, 1, true},
        {"turned box corner out of reach", box(turned, {1, 1, 1}), {2.5f, 0, 0}, 1, false},
        {"scaled box end in reach", box(upright, {2, 1, 1}), {2.9f, 0, 0}, 1, true},
        {"scaled box end out of reach", box(upright, {2, 1, 1}), {3.1f, 0, 0}, 1, false},
        {"scaled and turned box along z", box({0, 90, 0}, {2, 1, 1}), {0, 0, 2.9f}, 1, true},
        {"scaled and turned box narrow in x", box({0, 90, 0}, {2, 1, 1}), {2.9f, 0, 0}, 1, false},
    };
    for (const ShapeCase& c : cases) {
        PhysicsScene scene;
        c.Build(scene);
        EXPECT_EQ(scene.Overlap(c.Center, c.Radius), c.Found ? Names{"Target"} : Names{}) << c.Name;
    }
}

TEST(PhysicsOverlap, ScaleAndCenterFollowTheHierarchy) {
    PhysicsScene scene;
    GameObject& parent = scene.Object("Parent", {10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    // Turns the child's local z axis onto world x, which is why offsets along z below show up in
    // x. With the scale of 2, a local z of 1 becomes 2 in world x.
    parent.GetTransform().SetRotation(Math::Euler(0, 90, 0));
    GameObject& child = scene.GetScene().CreateGameObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});  // world (12, 0, 0)
    auto& sphere = child.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);          // world radius 1
    sphere.SetCenter({0, 0, 0.5f});  // world center (13, 0, 0)

    // The child's sphere ends at 14, where this query just touches it; moved by 0.1 it no longer
    // does.
    EXPECT_EQ(scene.Overlap({15, 0, 0}, 1.0f), Names{"Child"});
    EXPECT_EQ(scene.Overlap({15.1f, 0, 0}, 1.0f), Names{});
    // Reaches 11.9, short of the sphere's near side at 12. If the collider's own center were
    // ignored, the sphere would begin at 11 and be found.
    EXPECT_EQ(scene.Overlap({11, 0, 0}, 0.9f), Names{});
}

TEST(PhysicsOverlap, LayerMaskSelectsTheLayers) {
    PhysicsScene scene;
    scene.Sphere("Default", {0, 0, 0}, 1, 0);
    scene.Sphere("Enemy", {1, 0, 0}, 1, ENEMY_LAYER);
    scene.Sphere("Other", {0, 1, 0}, 1, 7);
    // Layer 31 is the sign bit of an int mask, so its mask is negative and must still select the
    // layer.
    scene.Sphere("Top", {0, 0, 1}, 1, 31);
    struct Case {
        int Mask;
        Names Found;
    };
    // All four spheres touch the query, so the mask alone decides. The names are in sorted order,
    // as Overlap returns them, and the shift binds tighter than the or: 64 | 128.
    const Case cases[] = {
        {ENEMY_MASK, {"Enemy"}},
        {ENEMY_MASK | 1 << 7, {"Enemy", "Other"}},
        {1, {"Default"}},
        {1 << 31, {"Top"}},
        {0, {}},
        {Physics::ALL_LAYERS, {"Default", "Enemy", "Other", "Top"}},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Overlap({0, 0, 0}, 2, c.Mask), c.Found) << c.Mask;
}

TEST(PhysicsOverlap, ALayerChangeCountsAtTheNextQuery) {
    PhysicsScene scene;
    SphereCollider& sphere = scene.Sphere("Enemy", {0, 0, 0}, 1, 0);
    // Asked before the change on purpose: a layer remembered from this query would make the next
    // one come back empty.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1, ENEMY_MASK), Names{});
    sphere.GetGameObject().SetLayer(ENEMY_LAYER);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1, ENEMY_MASK), Names{"Enemy"});
}

TEST(PhysicsOverlap, OnlySwitchedOnCollidersOfActiveObjectsAreFound) {
    PhysicsScene scene;
    SphereCollider& switched = scene.Sphere("Switched", {0, 0, 0}, 1);
    GameObject& parent = scene.Object("Parent", {0, 0, 0});
    GameObject& child = scene.GetScene().CreateGameObject("Child", &parent.GetTransform());
    child.AddComponent<SphereCollider>();
    const Names both{"Child", "Switched"};
    ASSERT_EQ(scene.Overlap({0, 0, 0}, 1), both);

    switched.SetEnabled(false);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{"Child"});
    EXPECT_EQ(scene.FirstHit({0, 0, -5}, Vectors::Forward), "Child");
    switched.SetEnabled(true);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), both);

    // The child's own flags stay as they were; its inactive parent is enough to hide its collider.
    parent.SetActive(false);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{"Switched"});
    switched.GetGameObject().SetActive(false);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{});
    EXPECT_EQ(scene.FirstHit({0, 0, -5}, Vectors::Forward), "");

    // Switched off while inactive: activating the object does not bring it back.
    switched.SetEnabled(false);
    // The enabled flag outlasts the inactive spell. The child was never switched off itself, so
    // its parent's return is enough to bring it back.
    switched.GetGameObject().SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{"Child"});
}

TEST(PhysicsOverlap, CollidersOfAnUnloadedSceneOrAnInactiveTemplateAreNotFound) {
    // Uses a bare engine because PhysicsScene loads its scene at once, and here the colliders have
    // to exist before loading.
    Engine engine;
    GameObject& loose = engine.GetScene().CreateGameObject("Loose");
    loose.AddComponent<SphereCollider>();
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found), 0);

    GameObject& inactive = engine.GetScene().CreateGameObject("Inactive");
    // Done before the collider is added, so the box has not been active at any time when the scene
    // loads.
    inactive.SetActive(false);
    inactive.AddComponent<BoxCollider>();
    engine.GetScene().Load();
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found), 1);
    EXPECT_EQ(found[0], loose.GetComponent<Collider>());
    inactive.SetActive(true);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, found), 2);
}

TEST(PhysicsOverlap, WritesAtMostAsManyAsTheBufferHolds) {
    PhysicsScene scene;
    std::vector<Collider*> all;
    // Centers run from x = -4 to 3, so a query of radius 10 covers all eight.
    for (int i = 0; i < 8; ++i) all.push_back(&scene.Sphere(fmt::format("S{}", i), {float(i) - 4.0f, 0, 0}, 0.5f));
    Collider* sentinel = all[0];
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{8}, std::size_t{12}}) {
        // One slot more than the query is given, so that a write past the end of its span lands in
        // memory the test can check.
        std::vector<Collider*> buffer(size + 1, sentinel);
        const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, std::span{buffer}.first(size));
        EXPECT_EQ(count, static_cast<int>(std::min<std::size_t>(size, 8))) << size;
        std::vector<Collider*> reported(buffer.begin(), buffer.begin() + count);
        // Sorting puts equal pointers side by side, where adjacent_find sees them.
        std::sort(reported.begin(), reported.end());
        EXPECT_EQ(std::adjacent_find(reported.begin(), reported.end()), reported.end()) << "a collider twice";
        for (Collider* c : reported) EXPECT_NE(std::find(all.begin(), all.end(), c), all.end());
        // Runs from the first unused slot through the extra one, so it covers both leftovers in
        // the span and the slot behind it.
        for (std::size_t i = static_cast<std::size_t>(count); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], sentinel) << "slot " << i << " beyond the count was written";
    }
}

TEST(PhysicsOverlap, BadQueriesFindNothing) {
    PhysicsScene scene;
    scene.Sphere("S", {0, 0, 0}, 1);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, -1), Names{});
    // Comparisons with NaN are false, so a plain check for a radius below zero would let this one
    // through.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, std::nanf("")), Names{});
    EXPECT_EQ(scene.Overlap({std::nanf(""), 0, 0}, 1), Names{});
    // An infinite radius is a valid query and touches everything.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, std::numeric_limits<float>::infinity()), Names{"S"});
}

// ---- Ray casts ----

struct RayCase {
    const char* Name;
    Vector3 Origin;
    Vector3 Direction;
    float MaxDistance;
    int Mask;
    const char* Hit;  // "" for a miss
    // In world units, whatever the length of Direction. This and Normal are compared only when a
    // hit is expected and found.
    float Distance;
    Vector3 Normal;
};

TEST(PhysicsRaycast, ReportsTheNearestHitWithinReachOnTheMask) {
    PhysicsScene scene;
    // Along z from the origin, the surfaces come at 4 for this sphere, 9 for the box and 14.5 for
    // the capsule.
    scene.Sphere("Near", {0, 0, 5}, 1, ENEMY_LAYER);
    scene.Box("Middle", {0, 0, 10}, {2, 2, 2}, 7);
    scene.Capsule("Far", {0, 0, 15}, 0.5f, 3, ENEMY_LAYER);
    scene.Box("Turned", {10, 0, 0}, {2, 2, 2}).GetTransform().SetRotation(Math::Euler(0, 45, 0));
    const float inf = PhysicsWorld::INFINITE_DISTANCE;
    const int all = Physics::ALL_LAYERS;
    // The x of the turned box's nearest edge, about 8.586. The face slopes at 45 degrees, so a ray
    // at z = 0.3 meets it 0.3 further on, at about 8.886.
    const float corner = 10.0f - std::sqrt(2.0f);
    const float diagonal = std::sqrt(0.5f);
    // A shape holding the ray's origin is not hit by it: from z = 5, inside the sphere, the ray
    // goes on to the box at 9, a distance of 4. A reach that ends exactly on a surface still
    // counts as a hit.
    const RayCase cases[] = {
        {"nearest of three", {0, 0, 0}, {0, 0, 1}, inf, all, "Near", 4, {0, 0, -1}},
        {"direction needs no unit length", {0, 0, 0}, {0, 0, 7}, inf, all, "Near", 4, {0, 0, -1}},
        {"reach ends short", {0, 0, 0}, {0, 0, 1}, 3.99f, all, "", 0, {}},
        {"reach ends on the surface", {0, 0, 0}, {0, 0, 1}, 4, all, "Near", 4, {0, 0, -1}},
        {"mask skips the nearest", {0, 0, 0}, {0, 0, 1}, inf, 1 << 7, "Middle", 9, {0, 0, -1}},
        {"mask of the enemies", {0, 0, 8}, {0, 0, 1}, inf, ENEMY_MASK, "Far", 6.5f, {0, 0, -1}},
        {"capsule from the side", {-5, 0.5f, 15}, {1, 0, 0}, inf, all, "Far", 4.5f, {-1, 0, 0}},
        {"capsule from above", {0, 10, 15}, {0, -1, 0}, inf, all, "Far", 8.5f, {0, 1, 0}},
        {"capsule from behind", {0, 0, 20}, {0, 0, -1}, inf, all, "Far", 4.5f, {0, 0, 1}},
        {"turned box face", {0, 0, 0.3f}, {1, 0, 0}, inf, all, "Turned", corner + 0.3f, {-diagonal, 0, diagonal}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, all, "", 0, {}},
        {"passing beside", {2, 0, 0}, {0, 0, 1}, inf, all, "", 0, {}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, all, "", 0, {}},
        {"negative reach", {0, 0, 0}, {0, 0, 1}, -1, all, "", 0, {}},
        {"origin inside the sphere", {0, 0, 5}, {0, 0, 1}, inf, all, "Middle", 4, {0, 0, -1}},
        {"origin inside the box", {0, 0, 10}, {0, 0, 1}, inf, all, "Far", 4.5f, {0, 0, -1}},
        {"origin inside the capsule", {0, 0, 15}, {0, 0, -1}, inf, all, "Middle", 4, {0, 0, 1}},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        // No real hit has this distance, so a hit that leaves the field unwritten fails the check
        // below.
        hit.Distance = -1;
        const bool found = Physics::Raycast(c.Origin, c.Direction, hit, c.MaxDistance, c.Mask);
        EXPECT_EQ(found, *c.Hit != '\0') << c.Name;
        if (!found) {
            EXPECT_EQ(hit.Collider, nullptr) << c.Name;
            continue;
        }
        // Stops the test here rather than following a null pointer on the next line.
        ASSERT_NE(hit.Collider, nullptr) << c.Name;
        EXPECT_EQ(hit.Collider->GetGameObject().Name(), c.Hit) << c.Name;
        EXPECT_NEAR(hit.Distance, c.Distance, 1e-4f) << c.Name;
        // Normalizing makes the distance a length: direction (0, 0, 7) at distance 4 gives the
        // point (0, 0, 4), not (0, 0, 28).
        const Vector3 expectedPoint = c.Origin + Math::Normalize(c.Direction) * c.Distance;
        EXPECT_NEAR(Math::Distance(hit.Point, expectedPoint), 0.0f, 1e-4f) << c.Name;
        EXPECT_NEAR(Math::Distance(hit.Normal, c.Normal), 0.0f, 1e-4f) << c.Name;
    }
}

TEST(PhysicsRaycast, NonAllocKeepsTheNearestHitsInOrder) {
    PhysicsScene scene;
    // Listed far to near, and spread over many cells.
    for (int i = 9; i >= 0; --i) scene.Sphere(fmt::format("S{}", i), {0, 0, 3.0f + 6.0f * float(i)}, 1);
    // Below, at and above the ten spheres on the ray, so both a full buffer and spare slots occur.
    // The small buffers must keep the nearest hits, not the first ones met.
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{10}, std::size_t{16}}) {
        std::vector<RaycastHit> hits(size);
        const int count = Physics::RaycastNonAlloc({0, 0, 0}, Vectors::Forward, hits);
        ASSERT_EQ(count, static_cast<int>(std::min<std::size_t>(size, 10))) << size;
        for (int i = 0; i < count; ++i) {
            const RaycastHit& hit = hits[static_cast<std::size_t>(i)];
            EXPECT_EQ(hit.Collider->GetGameObject().Name(), fmt::format("S{}", i)) << size;
            EXPECT_NEAR(hit.Distance, 2.0f + 6.0f * float(i), 1e-4f);
        }
        for (std::size_t i = static_cast<std::size_t>(count); i < size; ++i) EXPECT_EQ(hits[i].Collider, nullptr);
    }
    std::vector<RaycastHit> reach(10);
    // Surfaces are met at 2, 8, 14 and 20, and the fourth lies exactly at the end of the reach.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vectors::Forward, reach, 20.0f), 4);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, Vectors::Forward, std::span<RaycastHit>{}), 0);
}

// ---- Changes of the world ----

TEST(PhysicsWorld, AMovedObjectIsFoundAtItsNewPlace) {
    PhysicsScene scene;
    SphereCollider& sphere = scene.Sphere("Moving", {0, 0, 0}, 1);
    GameObject& carrier = scene.Object("Carrier", {0, 0, 0});
    GameObject& rider = scene.GetScene().CreateGameObject("Rider", &carrier.GetTransform());
    // Far enough away to stay out of the first probes, and placed so that moving the carrier by
    // -30 later brings it to the origin.
    rider.GetTransform().SetLocalPosition({0, 0, 30});
    rider.AddComponent<BoxCollider>();
    ASSERT_EQ(scene.Overlap({0, 0, 0}, 0.5f), Names{"Moving"});

    struct Step {
        Vector3 To;
        // For the short first step this is x = 1.4 with radius 0.1, which the sphere touches only
        // after its surface has moved from 1 to 1.5.
        Vector3 Probe;
    };
    // Within a cell, across cells and far away, and back.
    for (const Step& step : {Step{{0.5f, 0, 0}, {1.4f, 0, 0}}, Step{{9, 0, -7}, {9, 0, -6.2f}},
                             Step{{-500, 3, 800}, {-500, 3, 800}}, Step{{0, 0, 0}, {0, 0, 0}}}) {
        const Vector3 before = sphere.GetTransform().Position();
        sphere.GetTransform().SetPosition(step.To);
        EXPECT_EQ(scene.Overlap(step.Probe, 0.1f), Names{"Moving"}) << step.To.x;
        // After a short step the sphere still covers its old center, so only longer moves can
        // demand that it is empty.
        if (Math::Distance(before, step.To) > 3) {
            EXPECT_EQ(scene.Overlap(before, 0.1f), Names{});
        }
        EXPECT_EQ(scene.FirstHit(step.To + Vector3{0, 10, 0}, {0, -1, 0}), "Moving");
    }

    // A parent's move carries the child's collider along, and so does a new parent.
    carrier.GetTransform().SetPosition({0, 0, -30});
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 0.5f), (Names{"Moving", "Rider"}));
    // Letting go of the parent keeps the world position, so the rider stays at the origin when the
    // carrier leaves.
    rider.GetTransform().SetParent(nullptr);
    carrier.GetTransform().SetPosition({100, 0, 0});
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 0.5f), (Names{"Moving", "Rider"}));

    // A change of shape counts at once too.
    sphere.SetRadius(5);
    // The probe reaches in to z = 4.9, inside the new radius of 5. Shifting the center to z = -10
    // then pulls the surface back to -5.
    EXPECT_EQ(scene.Overlap({0, 0, 5.5f}, 0.6f), Names{"Moving"});
    sphere.SetCenter({0, 0, -10});
    EXPECT_EQ(scene.Overlap({0, 0, 5.5f}, 0.6f), Names{});
}

// A query far from a shape that keeps moving passes it over by a ball around its last layout;
// what the shape did since must not hide it from the next query that comes near.
TEST(PhysicsWorld, AShapePassedOverWhileMovingIsFoundAsItIsNow) {
    struct Case {
        const char* Change;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*Apply)(CapsuleCollider&);
        Vector3 Probe;  // touched by the shape after the change only
    };
    // Upright at x = 0.3, 4 high and 0.5 thick: the ball around its layout is 2.12 wide.
    const Case cases[] = {
        {"moved", [](CapsuleCollider& c) { c.GetTransform().SetPosition({2.7f, 0, 0}); }, {2.7f, 0, 0}},
        {"turned", [](CapsuleCollider& c) { c.GetTransform().SetRotation(Math::Euler(0, 0, 90)); }, {2.2f, 0, 0}},
        {"grown", [](CapsuleCollider& c) { c.GetTransform().SetLocalScale({1, 2, 1}); }, {0.3f, 3.5f, 0}},
        {"lengthened", [](CapsuleCollider& c) { c.SetHeight(8); }, {0.3f, 3.5f, 0}},
        {"shifted within its object", [](CapsuleCollider& c) { c.SetCenter({2.5f, 0, 0}); }, {2.8f, 0, 0}},
    };
    for (const Case& test : cases) {
        PhysicsScene scene;
        CapsuleCollider& capsule = scene.Capsule("Capsule", {0, 0, 0}, 0.5f, 4);
        // Makes sure the probe misses the unchanged shape; otherwise finding it later would prove
        // nothing.
        ASSERT_EQ(scene.Overlap(test.Probe, 0.2f), Names{}) << test.Change;
        // Moving, and passed over by queries far away.
        for (const float x : {0.1f, 0.2f, 0.3f}) {
            // Each move is followed by distant queries, so the shape is passed over several times
            // before the change. The last stop, x = 0.3, is where the changes start from: the
            // shift by 2.5 ends at 2.8.
            capsule.GetTransform().SetPosition({x, 0, 0});
            ASSERT_EQ(scene.Overlap({40, 0, 0}, 0.5f), Names{}) << test.Change;
            ASSERT_EQ(scene.FirstHit({40, 0, 0}, {0, 0, 1}, 10), "") << test.Change;
        }
        test.Apply(capsule);
        EXPECT_EQ(scene.Overlap(test.Probe, 0.2f), Names{"Capsule"}) << test.Change;
        // Starts 10 before the probe and reaches 10 past it, so ray casts are held to the same
        // rule as overlaps.
        EXPECT_EQ(scene.FirstHit(test.Probe - Vector3{0, 0, 10}, {0, 0, 1}, 20), "Capsule") << test.Change;
    }
}

TEST(PhysicsWorld, ADestroyedObjectIsNotFound) {
    PhysicsScene scene;
    SphereCollider& doomed = scene.Sphere("Doomed", {0, 0, 0}, 1);
    GameObject& parent = scene.Object("Parent", {0, 0, 3});
    GameObject& child = scene.GetScene().CreateGameObject("Child", &parent.GetTransform());
    child.AddComponent<CapsuleCollider>();
    scene.Sphere("Kept", {0, 0, 6}, 1);
    PhysicsWorld& world = scene.GetEngine().System<PhysicsWorld>();
    // The parent has no collider of its own; the three are Doomed, Child and Kept.
    ASSERT_EQ(world.ColliderCount(), 3);

    scene.GetScene().Destroy(doomed.GetGameObject());
    // Takes the child along, whose collider must vanish too.
    scene.GetScene().Destroy(parent);
    EXPECT_EQ(scene.Overlap({0, 0, 3}, 10), Names{"Kept"});
    EXPECT_EQ(scene.FirstHit({0, 0, -10}, Vectors::Forward), "Kept");
    // The count has dropped before the tick, so leaving the world does not wait for the objects to
    // be freed.
    EXPECT_EQ(world.ColliderCount(), 1);
    scene.GetEngine().Tick(1.0f / 60.0f);  // frees them
    // Asked again once the objects are freed, when a pointer left behind in the world would be
    // dangling.
    EXPECT_EQ(scene.Overlap({0, 0, 3}, 10), Names{"Kept"});

    // Their slots serve new colliders.
    scene.Sphere("New", {0, 0, 0}, 1);
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{"New"});
}

TEST(PhysicsWorld, DestroyedWhileCallbacksAreHeldIsNotFound) {
    PhysicsScene scene;
    SphereCollider& doomed = scene.Sphere("Doomed", {0, 0, 0}, 1);
    scene.GetScene().BeginBatch();  // no OnDisable runs inside a batch
    scene.GetScene().Destroy(doomed.GetGameObject());
    // The collider has not been told to leave the world yet, so the query itself has to pass over
    // destroyed objects.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{});
    scene.GetScene().EndBatch(nullptr);
    scene.GetEngine().Tick(1.0f / 60.0f);
    // With the held callbacks released and the tick done, the late removal must not bring the
    // collider back.
    EXPECT_EQ(scene.Overlap({0, 0, 0}, 1), Names{});
}

}  // namespace
