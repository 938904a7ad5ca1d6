/*
 * Checks how a pool of worker threads runs, finishes and withdraws batches of numbered items. The
 * batch used here counts the runs of each item and notes their threads, and its first item can be
 * held. With a single worker held that way, the test decides what the pool can take, and not the
 * timing.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/navigation/build/NavMeshBuildWorkers.h"

using engine::NavMeshBuildWorkers;

namespace {

// Counts the runs of each item and the thread each ran on; item 0 can be made to wait.
template <int COUNT>
class CountingBatch final : public NavMeshBuildWorkers::Batch {
public:
    std::array<std::atomic<int>, COUNT> Runs{};
    std::array<std::thread::id, COUNT> Threads{};
    std::atomic<bool> FirstStarted{false};
    std::atomic<bool> Hold{false};

protected:
    void Run(int item) noexcept override {
        if (item == 0) {
            FirstStarted = true;
            while (Hold) std::this_thread::yield();
        }
        // Written before the atomic count below is raised, so whoever sees the count also sees the
        // thread's id.
        Threads[static_cast<std::size_t>(item)] = std::this_thread::get_id();
        ++Runs[static_cast<std::size_t>(item)];
    }
};

TEST(NavMeshBuildWorkers, FinishingABatchRunsWhatNoThreadHasTakenOnTheCallingThread) {
    NavMeshBuildWorkers workers{1};
    CountingBatch<1> blocker;
    blocker.Hold = true;
    workers.Submit(blocker, 1);  // ahead in the queue, it keeps the only thread busy
    CountingBatch<50> batch;
    workers.Submit(batch, 50);
    EXPECT_FALSE(batch.IsFinished());

    workers.Finish(batch);
    EXPECT_TRUE(batch.IsFinished());
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(batch.Runs[i], 1) << i;
        // Holds only because the blocker is still held: released before Finish, the worker could
        // take some of the 50 itself.
        EXPECT_EQ(batch.Threads[i], std::this_thread::get_id()) << i;
    }
    blocker.Hold = false;
    workers.Finish(blocker);
    EXPECT_EQ(blocker.Runs[0], 1);
}

TEST(NavMeshBuildWorkers, AWithdrawnBatchWaitsForItsRunningItemAndStartsNoOther) {
    NavMeshBuildWorkers workers{1};
    CountingBatch<10> batch;
    batch.Hold = true;
    workers.Submit(batch, 10);
    while (!batch.FirstStarted) std::this_thread::yield();
    // The release must come from a second thread, since Withdraw blocks this one until item 0
    // returns.
    std::thread release{[&batch] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        batch.Hold = false;
    }};
    workers.Withdraw(batch);
    release.join();
    EXPECT_TRUE(batch.IsFinished());
    EXPECT_EQ(batch.Runs[0], 1);
    for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(batch.Runs[i], 0) << i;
}

TEST(NavMeshBuildWorkers, ABatchOfNoItemsIsFinishedAtOnce) {
    NavMeshBuildWorkers workers{1};
    CountingBatch<1> batch;
    workers.Submit(batch, 0);
    EXPECT_TRUE(batch.IsFinished());
    // With no item to wait for, Finish has to return right away.
    workers.Finish(batch);
}

}  // namespace
