#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"

namespace {

engine::FireAndForget WaitFrames(int frames, engine::CancellationToken token) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame(token);
}

// One frame of a coroutine that waits a frame: park, resume at the update step, park again.
void BM_CoroutineWaitOneFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::CancellationTokenSource cts;
    WaitFrames(1 << 30, cts.Token());
    engine.Tick(1.0f / 60.0f);
    const std::size_t before = bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    cts.Cancel();
    engine.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_CoroutineWaitOneFrame);

// Many tasks parked on long delays: a frame that resumes none of them.
void BM_FrameWithParkedDelays(benchmark::State& state) {
    engine::Engine engine;
    engine::CancellationTokenSource cts;
    auto waiter = [](engine::CancellationToken token) -> engine::FireAndForget { co_await engine::Delay(1e6f, token); };
    for (int i = 0; i < state.range(0); ++i) waiter(cts.Token());
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
    cts.Cancel();
    engine.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithParkedDelays)->Arg(100)->Arg(1000)->Arg(10000);

// A short task started, as a hit or a strike starts one: a new cancellation source, a task
// that waits a little under its token; each frame starts one and resumes the one of 30 frames ago.
void BM_StartShortTask(benchmark::State& state) {
    engine::Engine engine;
    auto shortTask = [](engine::CancellationToken token) -> engine::FireAndForget {
        co_await engine::Delay(0.5f, token);
    };
    engine::CancellationTokenSource cts;
    auto frame = [&] {
        cts = engine::CancellationTokenSource{};
        shortTask(cts.Token());
        engine.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 60; ++i) frame();  // the pools have grown to what the pace needs
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocations_per_task"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    engine.GetScheduler().CancelAll();
}
BENCHMARK(BM_StartShortTask);

}  // namespace
