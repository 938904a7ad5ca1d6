#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "AllocationCounter.h"
#include "SteeredArena.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

// One benchmark run on a fresh data folder and random stream; the run's services and
// subscriptions are forgotten afterwards, so that every repetition starts as the first did.
class ArenaRun {
public:
    ArenaRun() {
        engine::Random::SetSeed(engine::Random::DEFAULT_SEED);
        std::filesystem::remove_all(_data);
        engine::Storage::SetPersistentDataPath(_data.string());
    }
    ~ArenaRun() {
        ArenaScene::Reset();
        std::filesystem::remove_all(_data);
    }

private:
    const std::filesystem::path _data = std::filesystem::temp_directory_path() / "arena-bench-data";
};

// A frame of steady play in the shipped first level, 30 s in, with the player fighting waves.
void BM_ArenaFrame(benchmark::State& state) {
    const ArenaRun run;
    engine::Engine engine;
    engine.System<engine::NavigationSystem>().SetWaitForBuilds(true);
    ArenaScene::Assemble(engine.GetScene(), ARENA_ASSETS_DIR);
    engine.GetScene().Load();
    engine.Tick(DT);
    for (UIPanel* panel : engine.GetScene().FindObjectsOfType<UIPanel>()) panel->ActionButton()->Press();
    for (int i = 0; i < 30 * 60; ++i) engine.Tick(DT);

    std::size_t allocations = 0;
    std::int64_t frames = 0;
    std::size_t enemies = 0;
    std::int64_t samples = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        engine.Tick(DT);
        allocations += bench::AllocationCount() - before;
        if (++frames % 60 == 0) {
            state.PauseTiming();
            enemies += engine.GetScene().FindObjectsOfType<Enemy>().size();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["enemies_in_scene"] = static_cast<double>(enemies) / static_cast<double>(samples);
}
BENCHMARK(BM_ArenaFrame)->Iterations(3000);

// A frame of play with a number of live enemies (the argument) chasing a player who walks
// round a circle, shooting and being struck. Enemies the player kills are replaced every
// half second, outside the measurement.
void BM_ArenaFrameSteered(benchmark::State& state) {
    bench::SteeredArena arena{static_cast<int>(state.range(0))};
    std::size_t allocations = 0;
    std::size_t live = 0;
    std::int64_t frames = 0;
    std::int64_t samples = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        arena.Tick();
        allocations += bench::AllocationCount() - before;
        if (++frames % 30 == 0) {
            state.PauseTiming();
            live += arena.TopUp();
            ++samples;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["live_enemies"] = static_cast<double>(live) / static_cast<double>(std::max<std::int64_t>(samples, 1));
}
BENCHMARK(BM_ArenaFrameSteered)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
