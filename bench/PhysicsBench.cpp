#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/Intersection.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeCollider.h"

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
            colliders.push_back(object.GetComponent<engine::Collider>());
        }
        for (int i = 0; i < QUERY_COUNT; ++i) {
            points.push_back({spread(random), 0.5f, spread(random)});
            directions.push_back(engine::Math::Normalize({spread(random), 0.0f, spread(random)}));
        }
        Overlap(0);  // the world and its buckets exist before the measurement
    }

    int Overlap(int i, float radius = ATTACK_RANGE) {
        return engine::Physics::OverlapSphereNonAlloc(points[static_cast<std::size_t>(i % QUERY_COUNT)], radius,
                                                      results, ENEMY_MASK);
    }

    // Moves every `stride`-th collider by a step that changes sign from call to call.
    void Move(int stride) {
        const float step = (moves++ % 2 == 0) ? 0.7f : -0.7f;
        for (std::size_t k = 0; k < objects.size(); k += static_cast<std::size_t>(stride)) {
            engine::Transform* t = objects[k];
            t->SetLocalPosition(t->LocalPosition() + engine::Vector3{step, 0, step});
        }
    }

    // What a query would cost without the grid: every collider's bounds at its current placement
    // against the sphere, the first 5 found kept.
    int Scan(int i, float radius) {
        const engine::Vector3 center = points[static_cast<std::size_t>(i % QUERY_COUNT)];
        int count = 0;
        for (engine::Collider* collider : colliders) {
            if (((ENEMY_MASK >> collider->Layer()) & 1) == 0) continue;
            if (engine::Intersection::SqrDistanceToBounds(center, collider->GetBounds()) > radius * radius) continue;
            if (count < static_cast<int>(results.size())) results[static_cast<std::size_t>(count++)] = collider;
        }
        return count;
    }

    engine::Engine engine;
    std::vector<engine::Transform*> objects;
    std::vector<engine::Collider*> colliders;
    int moves = 0;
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

// Every collider moves a little before each query, as walking enemies do; the second argument
// is the radius in tenths: a small sphere finds fewer than the 5 slots hold.
template <typename Query>
void MeasureWhileMoving(benchmark::State& state, Query&& query) {
    Arena arena{static_cast<int>(state.range(0))};
    const float radius = static_cast<float>(state.range(1)) * 0.1f;
    int i = 0;
    Measure(state, [&] {
        arena.Move(1);
        return query(arena, i++, radius);
    });
}

void BM_OverlapSphereNonAllocWhileMoving(benchmark::State& state) {
    MeasureWhileMoving(state, [](Arena& arena, int i, float radius) { return arena.Overlap(i, radius); });
}
BENCHMARK(BM_OverlapSphereNonAllocWhileMoving)
    ->ArgsProduct({{50, 500, 1000, 5000}, {100}})
    ->Args({1000, 10})
    ->Args({5000, 10});

// The scan of every collider that the grid must never cost more than, after the same moves.
void BM_ScanEveryColliderWhileMoving(benchmark::State& state) {
    MeasureWhileMoving(state, [](Arena& arena, int i, float radius) { return arena.Scan(i, radius); });
}
BENCHMARK(BM_ScanEveryColliderWhileMoving)
    ->ArgsProduct({{50, 500, 1000, 5000}, {100}})
    ->Args({1000, 10})
    ->Args({5000, 10});

// The moves alone, the share of the two above that is not the query's.
void BM_MoveEveryCollider(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    Measure(state, [&] {
        arena.Move(1);
        return 0;
    });
}
BENCHMARK(BM_MoveEveryCollider)->Arg(50)->Arg(500)->Arg(1000)->Arg(5000);

// A query after one collider in a hundred has moved.
void BM_OverlapSphereNonAllocAfterFewMoved(benchmark::State& state) {
    Arena arena{static_cast<int>(state.range(0))};
    int i = 0;
    Measure(state, [&] {
        arena.Move(100);
        return arena.Overlap(i++);
    });
}
BENCHMARK(BM_OverlapSphereNonAllocAfterFewMoved)->Arg(1000)->Arg(5000);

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
