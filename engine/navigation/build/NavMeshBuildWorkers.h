#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Threads that carry out the items of navigation-mesh builds: each batch is a number of
// independent items (the tiles of one build), taken in order by whichever thread is free.
class NavMeshBuildWorkers {
public:
    class Batch {
    public:
        virtual ~Batch() = default;
        bool IsFinished() const { return _finished.load(std::memory_order_acquire); }

    protected:
        // One item, on any of the threads; must not throw.
        virtual void Run(int item) noexcept = 0;

    private:
        friend class NavMeshBuildWorkers;
        int _count = 0;
        int _taken = 0;
        int _done = 0;
        std::atomic<bool> _finished{true};
    };

    explicit NavMeshBuildWorkers(int threads);
    ~NavMeshBuildWorkers();
    NavMeshBuildWorkers(const NavMeshBuildWorkers&) = delete;
    NavMeshBuildWorkers& operator=(const NavMeshBuildWorkers&) = delete;

    // A thread for each core but the main thread's, within a few.
    static int DefaultThreadCount();

    // Queues the batch's items; a batch of none is finished at once.
    void Submit(Batch& batch, int count);
    // The calling thread carries out the items no thread has taken yet, then waits for the rest.
    void Finish(Batch& batch);
    // Starts no further item of the batch and waits for those under way; the batch is then
    // finished, with the items never started left undone.
    void Withdraw(Batch& batch);

private:
    void Work();
    // The next item of the front batch, under the lock; -1 when there is none.
    int Take(Batch& batch);
    void Done(Batch& batch);

    std::mutex _mutex;
    std::condition_variable _queued;
    std::condition_variable _finished;
    std::vector<Batch*> _batches;  // those with items not yet taken, oldest first
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace engine
