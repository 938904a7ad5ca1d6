#include <benchmark/benchmark.h>

#include <filesystem>

#include "AllocationCounter.h"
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

}  // namespace
