#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"

namespace engine {

// Writes whole files on a thread of its own, one after another in the order they were asked
// for, each through Storage::WriteAllText, so the frame never waits on the disk. How each write
// ended comes back on the main thread: at the frame's background step, or in Wait. A slow
// disk never makes writes pile up: of the writes to one file that wait for their turn, only
// the newest is kept.
class FileWriter final : public EngineSystem {
public:
    // The failure of a write, or none when it landed.
    using Outcome = std::optional<std::string>;
    using Done = std::function<void(const Outcome&)>;

    FileWriter() = default;
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues the write; `done` is called on the main thread once it has ended. A write to the
    // same file that was still waiting is dropped, and its `done` is never called: the newer
    // text replaces it as the file would have.
    void Write(std::string path, std::string text, Done done);

    // Blocks until every write asked for so far has ended, then reports them.
    void Wait();

    void ApplyBackgroundWork() override { Report(); }
    void Shutdown() override;

private:
    struct Job {
        std::string Path;
        std::string Text;
        Done OnDone;
        Outcome Result;
    };

    void Run();
    void Report();
    void Stop();

    std::mutex _mutex;
    std::condition_variable _queuedOrStopped;
    std::condition_variable _ended;
    std::deque<Job> _queue;     // asked for, not yet taken up by the thread
    std::deque<Job> _finished;  // written or failed, not yet reported
    std::atomic<bool> _hasFinished = false;
    std::size_t _inHand = 0;    // 1 while the thread writes
    bool _stopping = false;
    std::thread _thread;  // started by the first write
};

}  // namespace engine
