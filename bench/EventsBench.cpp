/*
 * Measures the time and the heap allocations of raising an event as its number of handlers grows.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "Utilities/Event.h"

namespace {

struct Receiver {
    std::int64_t Sum = 0;
    void OnValue(int value) { Sum += value; }
};

// One raise of an event with state.range(0) method handlers besides the preset one.
void BM_EventRaise(benchmark::State& state) {
    Event<int> event;
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    // The event is given the address of an element, so the vector has its full size beforehand and
    // must not grow afterwards.
    for (Receiver& receiver : receivers) event.Subscribe<&Receiver::OnValue>(&receiver);

    int value = 0;
    // Read after the subscriptions, so that their allocations are not charged to the raises.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        event.Raise(++value);
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_raise"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(receivers.data());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_EventRaise)->ArgName("handlers")->Arg(0)->Arg(1)->Arg(16);
