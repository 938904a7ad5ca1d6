#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "ArenaRun.h"
#include "SteeredArena.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/Button.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

struct FrameFigures {
    double AllocationsPerFrame = 0.0;            // by the frame itself
    double BackgroundAllocationsPerFrame = 0.0;  // by the background work meanwhile
    double Sampled = 0.0;                        // the average of the samples
};

// One frame per iteration, its heap allocations counted; every `period` frames, outside the
// measurement, `sample` gives a figure of the world (and may change it).
template <typename Frame, typename Sample>
FrameFigures MeasureFrames(benchmark::State& state, int period, Frame&& frame, Sample&& sample) {
    std::size_t own = 0;
    std::size_t all = 0;
    std::int64_t frames = 0;
    double sampled = 0.0;
    std::int64_t samples = 0;
    for (auto _ : state) {
        const std::size_t ownBefore = bench::ThreadAllocationCount();
        const std::size_t allBefore = bench::AllocationCount();
        frame();
        own += bench::ThreadAllocationCount() - ownBefore;
        all += bench::AllocationCount() - allBefore;
        if (++frames % period == 0) {
            state.PauseTiming();
            sampled += static_cast<double>(sample());
            ++samples;
            state.ResumeTiming();
        }
    }
    const auto perFrame = [frames](std::size_t count) {
        return static_cast<double>(count) / static_cast<double>(frames);
    };
    return {perFrame(own), perFrame(all - own), sampled / static_cast<double>(std::max<std::int64_t>(samples, 1))};
}

// A frame of steady play in the shipped first level, 30 s in, with the player fighting waves.
void BM_ArenaFrame(benchmark::State& state) {
    const bench::ArenaRun run;
    engine::Engine engine;
    engine.System<engine::NavigationSystem>().SetWaitForBuilds(true);
    ArenaScene::Assemble(engine.GetScene(), ARENA_ASSETS_DIR);
    engine.GetScene().Load();
    engine.Tick(DT);
    for (UIPanel* panel : engine.GetScene().FindObjectsOfType<UIPanel>()) panel->ActionButton()->Press();
    for (int i = 0; i < 30 * 60; ++i) engine.Tick(DT);

    const FrameFigures figures = MeasureFrames(state, 60, [&] { engine.Tick(DT); },
                                               [&] { return engine.GetScene().FindObjectsOfType<Enemy>().size(); });
    state.counters["allocations_per_frame"] = figures.AllocationsPerFrame + figures.BackgroundAllocationsPerFrame;
    state.counters["enemies_in_scene"] = figures.Sampled;
}
BENCHMARK(BM_ArenaFrame)->Iterations(3000);

// A frame of play with a number of live enemies (the argument) chasing a player who walks
// round a circle, shooting and being struck. Enemies the player kills are replaced every
// half second, outside the measurement.
void BM_ArenaFrameSteered(benchmark::State& state) {
    bench::SteeredArena arena{static_cast<int>(state.range(0))};
    const FrameFigures figures = MeasureFrames(state, 30, [&] { arena.Tick(); }, [&] { return arena.TopUp(); });
    state.counters["allocs_per_frame"] = figures.AllocationsPerFrame;
    state.counters["background_allocs_per_frame"] = figures.BackgroundAllocationsPerFrame;
    state.counters["live_enemies"] = figures.Sampled;
}
BENCHMARK(BM_ArenaFrameSteered)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
