#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/async/Cancellation.h"

namespace engine {

class Scheduler;

// A wait parked in the scheduler. It lives inside the waiting coroutine's frame; the
// scheduler keeps only pointers to it, so parking allocates nothing once the scheduler's
// queue has grown to the number of waits that are parked at once.
class WaitNode {
public:
    WaitNode() = default;
    explicit WaitNode(detail::SourcePlace where) : _where(where) {}
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    ~WaitNode() { Unlink(); }

    bool WasCancelled() const { return _cancelled; }
    // Where the task awaits it, and whether that task is a fire-and-forget one: how a
    // cancellation ends it (see detail::ResumeCancelled).
    const detail::SourcePlace& Where() const { return _where; }
    void EndsFireAndForget(bool fireAndForget) { _fireAndForget = fireAndForget; }

private:
    friend class Scheduler;
    void Unlink();

    Scheduler* _scheduler = nullptr;
    // In the timer queue at _heapIndex, or in one of the scheduler's lists.
    enum class Place : std::uint8_t { None, Timers, Cancelled, Ready } _place = Place::None;
    bool _cancelled = false;
    bool _fireAndForget = false;
    std::size_t _heapIndex = 0;
    WaitNode* _prev = nullptr;
    WaitNode* _next = nullptr;
    std::coroutine_handle<> _handle;
    CancellationToken _token;
    CancellationRegistration _onCancel;
    double _due = 0.0;
    std::int64_t _startFrame = 0;
    std::uint64_t _order = 0;  // when it was parked, among all waits
    detail::SourcePlace _where;
};

// Resumes parked waits at the frame's update step: those whose time has come, one-frame
// yields, and those whose token was cancelled, in the order they were parked. A wait never
// ends in the frame it began. Waits wait in a queue by due time, so a frame looks only at
// those that are due; a cancelled token moves its waits aside at the moment it is cancelled.
class Scheduler {
public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // The scheduler of the running engine, which names it while it runs; none between engines
    // is an error.
    static Scheduler& Current();
    static void SetCurrent(Scheduler* scheduler);

    void Park(WaitNode& node, std::coroutine_handle<> handle, double due, CancellationToken token);
    // Waits parked from now on belong to this frame, which the clock put at `now`.
    void BeginFrame(std::int64_t frame, double now) {
        _frame = frame;
        _now = now;
    }
    // The frame's game time, from which a wait counts its due time.
    double Now() const { return _now; }
    void ResumeDue();
    // Ends every parked wait as cancelled, as when the engine shuts down.
    void CancelAll();
    bool HasWaits() const { return !_timers.empty() || _cancelled.Head; }

private:
    friend class WaitNode;

    struct List {
        WaitNode* Head = nullptr;
        WaitNode* Tail = nullptr;
    };
    static void Append(List& list, WaitNode& node);
    static void Remove(List& list, WaitNode& node);
    static void OnCancelled(void* node);

    // The timer queue: a binary heap, earliest due (then earliest parked) first.
    static bool Earlier(const WaitNode* a, const WaitNode* b);
    void PushTimer(WaitNode& node);
    void RemoveTimer(WaitNode& node);
    void Place(std::size_t index, WaitNode* node);
    void SiftUp(std::size_t index);
    void SiftDown(std::size_t index);

    // Moves a node of the cancelled list into this frame's due waits.
    void TakeCancelled(WaitNode& node);
    // Resumes this frame's due waits, which are out of the queue and the lists, in the order
    // they were parked.
    void ResumeInOrder();

    std::vector<WaitNode*> _timers;
    List _cancelled;
    List _ready;
    std::vector<WaitNode*> _due;     // reused from frame to frame
    std::vector<WaitNode*> _notYet;  // due, but parked in this frame
    std::int64_t _frame = 0;
    double _now = 0.0;
    std::uint64_t _parked = 0;
};

}  // namespace engine
