#pragma once

#include <coroutine>
#include <cstdint>

#include "engine/async/Cancellation.h"

namespace engine {

// A wait parked in the scheduler. It lives inside the waiting coroutine's frame and links
// itself into the scheduler's list, so parking allocates nothing.
class WaitNode {
public:
    WaitNode() = default;
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    ~WaitNode() { Unlink(); }

    bool WasCancelled() const { return _cancelled; }

private:
    friend class Scheduler;
    void Unlink();

    WaitNode* _prev = nullptr;
    WaitNode* _next = nullptr;
    struct List* _list = nullptr;
    std::coroutine_handle<> _handle;
    CancellationToken _token;
    double _due = 0.0;
    std::int64_t _startFrame = 0;
    bool _cancelled = false;
};

struct List {
    WaitNode* Head = nullptr;
    WaitNode* Tail = nullptr;
};

// Resumes parked waits at the frame's update step: those whose time has come, one-frame
// yields, and those whose token was cancelled. A wait never ends in the frame it began.
class Scheduler {
public:
    void Park(WaitNode& node, std::coroutine_handle<> handle, double due, CancellationToken token);
    // Waits parked from now on belong to this frame.
    void BeginFrame(std::int64_t frame) { _frame = frame; }
    void ResumeDue(double now);
    // Ends every parked wait as cancelled, as when the engine shuts down.
    void CancelAll();
    bool HasWaits() const { return _waiting.Head != nullptr; }

private:
    static void Append(List& list, WaitNode& node);
    List _waiting;
    List _ready;
    std::int64_t _frame = 0;
};

}  // namespace engine
