#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

// Ends the test process when the test has not finished by then: a run that never ends fails
// at once instead of holding the suite. It bounds a hang; it says nothing about speed.
class Deadline {
public:
    Deadline(std::chrono::seconds limit, std::string what) : _thread([this, limit, what = std::move(what)] {
        std::unique_lock lock{_mutex};
        if (_done.wait_for(lock, limit, [this] { return _finished; })) return;
        std::cerr << what << " did not end within " << limit.count() << " s\n";
        std::_Exit(124);
    }) {}
    ~Deadline() {
        {
            std::lock_guard lock{_mutex};
            _finished = true;
        }
        _done.notify_one();
        _thread.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _finished = false;
    std::thread _thread;
};
