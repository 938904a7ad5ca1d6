/*
 * Passes file writes to a worker thread and brings their results back. Write queues a job, Run
 * takes it from the front, writes it and moves it to the finished list, and Report empties that
 * list and calls the callbacks. The queues and the stop flag are shared under one mutex.
 */
#include "engine/writer/FileWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/storage/Storage.h"

namespace engine {

// Queued writes still land, but results not yet reported are dropped without their callbacks.
FileWriter::~FileWriter() { Stop(); }

void FileWriter::Write(std::string path, std::string text, Done done) {
    {
        std::lock_guard lock{_mutex};
        // Each write replaces the whole file, so one still waiting for the same file would
        // only be written over: the newer one takes its place.
        const auto pending =
            std::find_if(_queue.begin(), _queue.end(), [&](const Job& job) { return job.Path == path; });
        if (pending != _queue.end())
            *pending = Job{std::move(path), std::move(text), std::move(done), std::nullopt};
        else
            _queue.push_back(Job{std::move(path), std::move(text), std::move(done), std::nullopt});
        // True before the first write and again after Stop, so the flag must be cleared for the
        // new thread.
        if (!_thread.joinable()) {
            _stopping = false;
            _thread = std::thread{[this] { Run(); }};
        }
    }
    _queuedOrStopped.notify_one();
}

void FileWriter::Wait() {
    {
        std::unique_lock lock{_mutex};
        // An empty queue is not enough, as the last job may still be being written.
        _ended.wait(lock, [this] { return _queue.empty() && _inHand == 0; });
    }
    Report();
}

void FileWriter::Shutdown() {
    Stop();
    Report();
}

// Every write asked for lands before the thread ends.
void FileWriter::Run() {
    std::unique_lock lock{_mutex};
    for (;;) {
        _queuedOrStopped.wait(lock, [this] { return !_queue.empty() || _stopping; });
        if (_queue.empty()) return;
        Job job = std::move(_queue.front());
        _queue.pop_front();
        _inHand = 1;
        // The disk work runs unlocked, so Write can queue meanwhile.
        lock.unlock();
        try {
            Storage::WriteAllText(job.Path, job.Text);
        } catch (const std::exception& e) {
            job.Result = e.what();
        } catch (...) {
            job.Result = "Cannot write " + job.Path + ": unknown error";
        }
        lock.lock();
        _inHand = 0;
        _finished.push_back(std::move(job));
        _hasFinished = true;
        _ended.notify_all();
    }
}

void FileWriter::Report() {
    if (!_hasFinished.load()) return;
    std::deque<Job> finished;
    {
        std::lock_guard lock{_mutex};
        finished.swap(_finished);
        _hasFinished = false;
    }
    // Callbacks run outside the lock, so one may call Write.
    for (Job& job : finished)
        if (job.OnDone) job.OnDone(job.Result);
}

void FileWriter::Stop() {
    {
        std::lock_guard lock{_mutex};
        if (!_thread.joinable()) return;
        _stopping = true;
    }
    _queuedOrStopped.notify_one();
    _thread.join();
}

}  // namespace engine
