#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

// The heap allocations are counted by the global operator new of AllocationCounter.cpp, which
// replaces it for the whole bench program.

namespace {

constexpr int ENEMY_MASK = 1 << 6;
constexpr float ARENA_HALF_SIZE = 50.0f;
constexpr float ATTACK_RANGE = 10.0f;
constexpr int QUERY_COUNT = 256;

// An arena of `count` colliders: four in five are enemy capsules on layer 6, the rest spheres
// and boxes on the default layer; queries from random points of the arena.
struct Arena {
    explicit Arena(int count) {
        engine.GetScene().Load();
        std::mt19937 random{1};
        std::uniform_real_distribution<float> spread(-ARENA_HALF_SIZE, ARENA_HALF_SIZE);
        for (int i = 0; i < count; ++i) {
            engine::GameObject& object = engine.GetScene().CreateGameObject("Collider");
            object.GetTransform().SetPosition({spread(random), 0.0f, spread(random)});
            if (i % 5 == 4) {
                if (i % 2 == 0)
                    object.AddComponent<engine::SphereCollider>().SetRadius(1.0f);
                else
                    object.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
            } else {
                object.SetLayer(6);
                auto& capsule = object.AddComponent<engine::CapsuleCollider>();
                capsule.SetRadius(0.5f);
                capsule.SetHeight(2.0f);
            }
            objects.push_back(&object.GetTransform());
        }
        for (int i = 0; i < QUERY_COUNT; ++i) {
            points.push_back({spread(random), 0.5f, spread(random)});
            directions.push_back(engine::Math::Normalize({spread(random), 0.0f, spread(random)}));
        }
        Overlap(0);  // the world and its buckets exist before the measurement
    }

    int Overlap(int i) {
        return engine::Physics::OverlapSphereNonAlloc(points[static_cast<std::size_t>(i % QUERY_COUNT)], ATTACK_RANGE,
                                                      results, ENEMY_MASK);
    }

    engine::Engine engine;
    std::vector<engine::Transform*> objects;
    std::vector<engine::Vector3> points;
    std::vector<engine::Vector3> directions;
    std::array<engine::Collider*, 5> results{};
};

template <typename F>
void Measure(benchmark::State& state, F&& query) {
    // A few rounds first, so that storage that grows on first use has grown.
    for (int i = 0; i < 8; ++i) query();
    const std::size_t before = bench::AllocationCount();
    int found = 0;
    for (auto _ : state) {
        found += query();
        benchmark::DoNotOptimize(found);
    }
    const auto queries = static_cast<double>(state.iterations());
    state.counters["allocs/query"] = static_cast<double>(bench::AllocationCount() - before) / queries;
    state.counters["found/query"] = static_cast<double>(found) / queries;
}

// One selection pass of the player's attack handler: 5 slots, enemy mask, attack range.
void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    int i = 0;
    Measure(state, [&] { return arena.Overlap(i++); });
}
BENCHMARK(BM_OverlapSphereNonAlloc)->Arg(50)->Arg(500);

// The same while every collider moves a little before each query, as walking enemies do.
void BM_OverlapSphereNonAllocWhileMoving(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    int i = 0;
    Measure(state, [&] {
        const float step = (i++ % 2 == 0) ? 0.7f : -0.7f;
        for (engine::Transform* t : arena.objects) t->SetLocalPosition(t->LocalPosition() + engine::Vector3{step, 0, step});
        return arena.Overlap(i);
    });
}
BENCHMARK(BM_OverlapSphereNonAllocWhileMoving)->Arg(50)->Arg(500);

// The placement check that opens every query: each collider's transform chain against the
// values of its last layout, here with nothing moved.
void BM_SyncTransforms(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    engine::PhysicsWorld& world = arena.engine.System<engine::PhysicsWorld>();
    Measure(state, [&] {
        world.SyncTransforms();
        return 0;
    });
}
BENCHMARK(BM_SyncTransforms)->Arg(50)->Arg(500);

// A bullet's hit check: one slot, enemy mask, a reach of 40 units.
void BM_RaycastNonAlloc(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    std::array<engine::RaycastHit, 1> hit{};
    int i = 0;
    Measure(state, [&] {
        const auto k = static_cast<std::size_t>(i++ % QUERY_COUNT);
        return engine::Physics::RaycastNonAlloc(arena.points[k], arena.directions[k], hit, 40.0f, ENEMY_MASK);
    });
}
BENCHMARK(BM_RaycastNonAlloc)->Arg(50)->Arg(500);

}  // namespace
