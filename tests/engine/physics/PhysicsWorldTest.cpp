#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <vector>

#include "PhysicsScene.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

// What the queries report, in a form that compares across cell sizes.
struct Answers {
    std::vector<std::vector<Collider*>> Overlaps;  // sorted per query
    std::vector<std::vector<std::pair<Collider*, float>>> Rays;

    bool operator==(const Answers&) const = default;
};

// Many mixed, turned and scaled shapes over a wide arena, two of them too large for the grid.
class Crowd {
public:
    explicit Crowd(PhysicsScene& scene) : _scene(scene) {
        std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
        std::uniform_real_distribution<float> height(-2.0f, 2.0f);
        std::uniform_real_distribution<float> extent(0.2f, 3.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int i = 0; i < 300; ++i) {
            const Vector3 at{spread(_random), height(_random), spread(_random)};
            const std::string name = fmt::format("C{}", i);
            Collider* collider = nullptr;
            switch (i % 3) {
                case 0: collider = &scene.Sphere(name, at, extent(_random)); break;
                case 1: collider = &scene.Capsule(name, at, extent(_random) * 0.5f, extent(_random) * 2.0f); break;
                default: collider = &scene.Box(name, at, {extent(_random), extent(_random), extent(_random)}); break;
            }
            Transform& t = collider->GetTransform();
            t.SetRotation(Math::Euler(angle(_random), angle(_random), angle(_random)));
            t.SetLocalScale({extent(_random) * 0.7f, extent(_random) * 0.7f, extent(_random) * 0.7f});
            _colliders.push_back(collider);
        }
        _colliders.push_back(&scene.Box("Floor", {0, -10, 0}, {400, 1, 400}));
        _colliders.push_back(&scene.Box("Wall", {0, 0, 70}, {300, 5, 1}));
    }

    // Moves a third of the shapes, switches some off and others back on.
    void Stir() {
        std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
        std::uniform_int_distribution<std::size_t> pick(0, _colliders.size() - 1);
        for (int i = 0; i < 100; ++i)
            _colliders[pick(_random)]->GetTransform().SetPosition({spread(_random), 0.0f, spread(_random)});
        for (int i = 0; i < 20; ++i) {
            Collider* c = _colliders[pick(_random)];
            c->SetEnabled(!c->Enabled());
        }
    }

    // The same queries each time: the generator restarts from its seed.
    Answers Ask() {
        std::mt19937 random{7};
        std::uniform_real_distribution<float> spread(-80.0f, 80.0f);
        std::uniform_real_distribution<float> radius(0.0f, 15.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        Answers answers;
        std::vector<Collider*> found(512);
        std::vector<RaycastHit> hits(8);
        for (int i = 0; i < 150; ++i) {
            const Vector3 center{spread(random), unit(random) * 3.0f, spread(random)};
            const int count = Physics::OverlapSphereNonAlloc(center, radius(random), found);
            std::vector<Collider*> sorted(found.begin(), found.begin() + count);
            std::sort(sorted.begin(), sorted.end());
            answers.Overlaps.push_back(sorted);

            const Vector3 direction{unit(random), unit(random) * 0.2f, unit(random)};
            const float reach = i % 4 == 0 ? PhysicsWorld::INFINITE_DISTANCE : radius(random) * 8.0f;
            const int hitCount = Physics::RaycastNonAlloc(center, direction, hits, reach);
            std::vector<std::pair<Collider*, float>> ray;
            for (int k = 0; k < hitCount; ++k)
                ray.emplace_back(hits[static_cast<std::size_t>(k)].Collider,
                                 hits[static_cast<std::size_t>(k)].Distance);
            answers.Rays.push_back(ray);
        }
        return answers;
    }

    // Moves every third shape somewhere else between two queries; the others rest.
    void Walk() {
        std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
        for (std::size_t i = 0; i < _colliders.size() - 2; i += 3)
            _colliders[i]->GetTransform().SetPosition({spread(_random), 0.0f, spread(_random)});
    }

    const std::vector<Collider*>& Colliders() const { return _colliders; }

private:
    PhysicsScene& _scene;
    std::vector<Collider*> _colliders;
    std::mt19937 _random{42};
};

TEST(PhysicsWorld, AnswersDoNotDependOnTheCellSize) {
    PhysicsScene scene;
    Crowd crowd{scene};
    PhysicsWorld& world = scene.GetEngine().System<PhysicsWorld>();
    EXPECT_EQ(world.CellSize(), PhysicsWorld::DEFAULT_CELL_SIZE);
    for (int round = 0; round < 3; ++round) {
        // One cell over the whole arena makes every query test every collider.
        world.SetCellSize(1.0e6f);
        const Answers expected = crowd.Ask();
        ASSERT_GT(
            std::count_if(expected.Overlaps.begin(), expected.Overlaps.end(), [](auto& o) { return o.size() > 1; }),
            20);
        ASSERT_GT(std::count_if(expected.Rays.begin(), expected.Rays.end(), [](auto& r) { return r.size() > 1; }), 20);
        for (const float cellSize : {0.5f, 4.0f, 25.0f}) {
            world.SetCellSize(cellSize);
            EXPECT_TRUE(crowd.Ask() == expected) << "cell size " << cellSize << ", round " << round;
        }
        crowd.Stir();
    }
}

// A query finds what the world holds now, whatever the queries before it looked at: moved
// colliders on other layers, buffers that filled early, colliders that came to rest.
TEST(PhysicsWorld, AnswersDoNotDependOnTheQueriesBefore) {
    PhysicsScene scene;
    Crowd crowd{scene};
    for (std::size_t i = 0; i < crowd.Colliders().size(); i += 2) crowd.Colliders()[i]->GetGameObject().SetLayer(6);
    PhysicsWorld& world = scene.GetEngine().System<PhysicsWorld>();
    auto overlap = [](Vector3 center, std::size_t slots, int mask) {
        std::vector<Collider*> found(slots);
        found.resize(static_cast<std::size_t>(Physics::OverlapSphereNonAlloc(center, 12.0f, found, mask)));
        std::sort(found.begin(), found.end());
        return found;
    };
    auto firstHit = [](Vector3 origin, int mask) {
        std::array<RaycastHit, 1> hit{};
        return Physics::RaycastNonAlloc(origin, {1, 0, 0.2f}, hit, 90.0f, mask) > 0 ? hit[0].Collider : nullptr;
    };
    const Vector3 probes[] = {{-30, 0, -20}, {0, 0, 0}, {25, 0, 30}, {-50, 0, 40}};
    for (int step = 0; step < 12; ++step) {
        crowd.Walk();
        // Lazily: buffers that fill early, then one layer twice (the second time its movers are
        // at rest while the other layer's have not been looked at), everything, and rays on the
        // other layer.
        std::vector<std::vector<Collider*>> few, layer, all;
        std::vector<Collider*> rays;
        for (const Vector3& p : probes) few.push_back(overlap(p, 2, 1 << 6));
        for (int round = 0; round < 2; ++round) {
            layer.clear();
            for (const Vector3& p : probes) layer.push_back(overlap(p, 512, 1 << 6));
        }
        for (const Vector3& p : probes) all.push_back(overlap(p, 512, ~0));
        for (const Vector3& p : probes) rays.push_back(firstHit(p, 1));
        // Against the colliders entered afresh into one cell over the whole arena.
        world.SetCellSize(1.0e6f);
        for (Collider* c : crowd.Colliders())
            if (c->Enabled()) {
                c->SetEnabled(false);
                c->SetEnabled(true);
            }
        for (std::size_t k = 0; k < std::size(probes); ++k) {
            const std::vector<Collider*> everything = overlap(probes[k], 512, ~0);
            const std::vector<Collider*> layer6 = overlap(probes[k], 512, 1 << 6);
            EXPECT_EQ(all[k], everything) << "step " << step << ", probe " << k;
            EXPECT_EQ(layer[k], layer6) << "step " << step << ", probe " << k;
            EXPECT_EQ(few[k].size(), std::min<std::size_t>(2, layer6.size())) << "step " << step << ", probe " << k;
            EXPECT_TRUE(std::includes(layer6.begin(), layer6.end(), few[k].begin(), few[k].end())) << "step " << step;
            EXPECT_EQ(rays[k], firstHit(probes[k], 1)) << "step " << step << ", probe " << k;
        }
        world.SetCellSize(PhysicsWorld::DEFAULT_CELL_SIZE);
    }
}

TEST(PhysicsWorld, RejectsACellSizeThatIsNotPositive) {
    PhysicsScene scene;
    PhysicsWorld& world = scene.GetEngine().System<PhysicsWorld>();
    for (const float bad : {0.0f, -1.0f, std::nanf(""), PhysicsWorld::INFINITE_DISTANCE})
        EXPECT_THROW(world.SetCellSize(bad), std::invalid_argument) << bad;
    EXPECT_EQ(world.CellSize(), PhysicsWorld::DEFAULT_CELL_SIZE);
}

TEST(PhysicsWorld, ColliderLeavesAWorldThatEndsBeforeIt) {
    // A scene of its own outlives the engine's world; its colliders must not reach back.
    Scene scene;
    {
        Engine engine;
        scene.Load();
        scene.CreateGameObject("Outliving").AddComponent<SphereCollider>();
        EXPECT_EQ(engine.System<PhysicsWorld>().ColliderCount(), 1);
    }
    scene.Unload();
}

}  // namespace
