/*
 * Runs batches of numbered items on a fixed set of threads, with the submitter able to help. One
 * mutex guards the batch list and the counters of the batches, and is let go while an item runs.
 * Submit queues a batch, Take hands out its items, and Done marks it finished after the last. A
 * submitted batch must stay alive until it is finished or withdrawn.
 */
#include "engine/navigation/build/NavMeshBuildWorkers.h"

#include <algorithm>

namespace engine {
namespace {

// Tiles are small: past a few threads the main thread's share of the work no longer shrinks.
constexpr int MAX_THREADS = 7;
constexpr int MAX_QUEUED_BATCHES = 8;

}  // namespace

NavMeshBuildWorkers::NavMeshBuildWorkers(int threads) {
    _batches.reserve(MAX_QUEUED_BATCHES);
    _threads.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) _threads.emplace_back([this] { Work(); });
}

NavMeshBuildWorkers::~NavMeshBuildWorkers() {
    {
        std::lock_guard lock{_mutex};
        _stopping = true;
    }
    _queued.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

int NavMeshBuildWorkers::DefaultThreadCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count reads as 0 and still gives one thread; 16 cores give 7.
    return std::clamp(cores - 1, 1, MAX_THREADS);
}

void NavMeshBuildWorkers::Submit(Batch& batch, int count) {
    {
        std::lock_guard lock{_mutex};
        batch._count = std::max(count, 0);
        batch._taken = 0;
        batch._done = 0;
        batch._finished.store(batch._count == 0, std::memory_order_release);
        if (batch._count == 0) return;
        _batches.push_back(&batch);
    }
    _queued.notify_all();
}

int NavMeshBuildWorkers::Take(Batch& batch) {
    if (batch._taken >= batch._count) return -1;
    const int item = batch._taken++;
    // Listed batches thus always have an item left, which Work relies on.
    if (batch._taken == batch._count) std::erase(_batches, &batch);
    return item;
}

void NavMeshBuildWorkers::Done(Batch& batch) {
    if (++batch._done < batch._count) return;
    // The owner may see this without the lock and reuse the batch, so Done leaves it alone
    // afterwards.
    batch._finished.store(true, std::memory_order_release);
    _finished.notify_all();
}

void NavMeshBuildWorkers::Work() {
    std::unique_lock lock{_mutex};
    for (;;) {
        _queued.wait(lock, [this] { return _stopping || !_batches.empty(); });
        if (_stopping) return;
        Batch& batch = *_batches.front();
        const int item = Take(batch);
        lock.unlock();
        batch.Run(item);
        lock.lock();
        Done(batch);
    }
}

void NavMeshBuildWorkers::Finish(Batch& batch) {
    std::unique_lock lock{_mutex};
    for (int item = Take(batch); item >= 0; item = Take(batch)) {
        lock.unlock();
        batch.Run(item);
        lock.lock();
        Done(batch);
    }
    _finished.wait(lock, [&batch] { return batch._done >= batch._count; });
}

void NavMeshBuildWorkers::Withdraw(Batch& batch) {
    std::unique_lock lock{_mutex};
    if (batch._taken < batch._count) {
        std::erase(_batches, &batch);
        // With 4 of 10 items taken, the count drops to 4 and only those are awaited.
        batch._count = batch._taken;
    }
    _finished.wait(lock, [&batch] { return batch._done >= batch._count; });
    // When no item was under way, no Done call follows to set this.
    batch._finished.store(true, std::memory_order_release);
}

}  // namespace engine
