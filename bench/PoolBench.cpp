#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "AllocationCounter.h"
#include "Utilities/Pool.h"
#include "engine/core/Engine.h"

// The heap allocations are counted by the global operator new of AllocationCounter.cpp, which
// replaces it for the whole bench program.

namespace {

constexpr float DT = 1.0f / 60.0f;

enum class BenchKey : std::int32_t { Shot = 0 };
std::string_view EnumName(BenchKey) { return "Shot"; }

struct BenchData : IPoolableInitializationData {
    float Speed = 0.0f;
};

// Stands for a bullet: all three hooks, each touching a little state.
class Pooled : public engine::Component, public IInitializablePoolableOf<BenchData> {
public:
    void OnCreated() override { ++Lives; }
    void OnDespawned() override { ++Lives; }
    void OnSpawned(BenchData data) override { Speed = data.Speed; }
    int Lives = 0;
    float Speed = 0.0f;
};

class BenchPool : public Pool<Pooled, BenchKey> {
public:
    explicit BenchPool(const PoolSettings& poolSettings) : Pool(poolSettings) {}
};

// A loaded scene with a pool of 64 idle instances, each spawned and despawned once already.
struct WarmPool {
    WarmPool() {
        engine.GetScene().Load();
        settings.Properties = {{BenchKey::Shot, {&recipe, true, 64}}};
        pool.Initialize();
        Pooled* all[64];
        for (Pooled*& p : all) p = pool.Spawn(BenchKey::Shot);
        engine.Tick(DT);  // their Start runs once
        for (Pooled* p : all) pool.Despawn(p, BenchKey::Shot);
        engine.Tick(DT);
    }

    engine::Engine engine;
    engine::Template recipe{"Pooled", [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                                engine::GameObject& root = scene.CreateGameObject("Pooled", parent);
                                root.AddComponent<Pooled>();
                                return root;
                            }};
    PoolSettingsOf<BenchKey> settings;
    BenchPool pool{settings};
};

// Read once: filling in the counters allocates too.
void Report(benchmark::State& state, std::size_t allocationsBefore) {
    const auto allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    state.counters["allocations"] = allocations;
    state.counters["allocations_per_op"] = allocations / static_cast<double>(state.iterations());
}

// One spawn and one despawn on a warm pool: two stack operations and two switches of the active flag.
void BM_PoolSpawnDespawn(benchmark::State& state) {
    WarmPool world;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        Pooled* p = world.pool.Spawn(BenchKey::Shot);
        benchmark::DoNotOptimize(p);
        world.pool.Despawn(p, BenchKey::Shot);
    }
    Report(state, before);
}
BENCHMARK(BM_PoolSpawnDespawn);

// The same with spawn data, as the weapon spawns its bullets.
void BM_PoolSpawnWithDataDespawn(benchmark::State& state) {
    WarmPool world;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        Pooled* p = world.pool.Spawn(BenchKey::Shot, BenchData{{}, 20.0f});
        benchmark::DoNotOptimize(p);
        world.pool.Despawn(p, BenchKey::Shot);
    }
    Report(state, before);
}
BENCHMARK(BM_PoolSpawnWithDataDespawn);

// A timed spawn whose caller despawns first, plus the frame whose update step ends its timer:
// the coroutine frame is its one allocation.
void BM_PoolTimedSpawnDespawnFrame(benchmark::State& state) {
    WarmPool world;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        Pooled* p = world.pool.Spawn(BenchKey::Shot, 0.0f);
        world.pool.Despawn(p, BenchKey::Shot);
        world.engine.Tick(DT);
    }
    Report(state, before);
}
BENCHMARK(BM_PoolTimedSpawnDespawnFrame);

}  // namespace
