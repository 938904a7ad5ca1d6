/*
 * Parks suspended coroutines and resumes them in batches. A node goes from the timer heap, or from
 * the cancelled list if its token fires first, into _due, is sorted there by parking order and
 * passes through the ready list to its resume. Its _place records which heap or list holds it, so
 * that Unlink can take it out when its frame dies. BeginFrame must set frame and time before
 * ResumeDue, since both decide which waits may end.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/memory/Arena.h"

namespace engine {
namespace {
// Absorbs the rounding of a float frame delta summed into the clock.
constexpr double TIME_TOLERANCE = 1e-6;
Scheduler* current = nullptr;
}  // namespace

Scheduler& Scheduler::Current() {
    if (!current) throw std::logic_error("No engine is running.");
    return *current;
}

void Scheduler::SetCurrent(Scheduler* scheduler) { current = scheduler; }

// Runs from the node's destructor and at the start of each Park. The registration goes first, so
// that no cancellation reaches a node that is leaving; a null _scheduler means it was never parked
// or outlived its scheduler.
void WaitNode::Unlink() {
    _onCancel.Dispose();
    if (!_scheduler) return;
    switch (_place) {
        case Place::Timers: _scheduler->RemoveTimer(*this); break;
        case Place::Cancelled: Scheduler::Remove(_scheduler->_cancelled, *this); break;
        case Place::Ready: Scheduler::Remove(_scheduler->_ready, *this); break;
        case Place::None: break;
    }
    _place = Place::None;
}

Scheduler::Scheduler() {
    // Room for a busy scene's waits from the start, so that play rarely meets a new most.
    constexpr std::size_t WAITS = 1024;
    _timers.reserve(WAITS);
    _due.reserve(WAITS);
    _notYet.reserve(WAITS);
}

Scheduler::~Scheduler() {
    // Waits still parked belong to coroutines that were never resumed; they must not reach back.
    for (WaitNode* node : _timers) node->_scheduler = nullptr;
    for (List* list : {&_cancelled, &_ready})
        for (WaitNode* node = list->Head; node; node = node->_next) node->_scheduler = nullptr;
}

void Scheduler::Append(List& list, WaitNode& node) {
    node._prev = list.Tail;
    node._next = nullptr;
    (list.Tail ? list.Tail->_next : list.Head) = &node;
    list.Tail = &node;
}

void Scheduler::Remove(List& list, WaitNode& node) {
    (node._prev ? node._prev->_next : list.Head) = node._next;
    (node._next ? node._next->_prev : list.Tail) = node._prev;
    node._prev = node._next = nullptr;
}

void Scheduler::Park(WaitNode& node, std::coroutine_handle<> handle, double due, CancellationToken token) {
    node.Unlink();
    node._scheduler = this;
    node._handle = handle;
    node._due = due;
    node._token = std::move(token);
    node._startFrame = _frame;
    node._order = ++_parked;
    node._cancelled = false;
    const ArenaScope shared{nullptr};
    PushTimer(node);
    // Registered last because an already cancelled token calls OnCancelled at once, which ignores
    // a node that is not yet in the heap.
    node._onCancel.Register(node._token, &Scheduler::OnCancelled, &node);
}

void Scheduler::OnCancelled(void* context) {
    auto& node = *static_cast<WaitNode*>(context);
    if (node._place != WaitNode::Place::Timers) return;
    Scheduler& scheduler = *node._scheduler;
    scheduler.RemoveTimer(node);
    node._place = WaitNode::Place::Cancelled;
    Append(scheduler._cancelled, node);
}

bool Scheduler::Earlier(const WaitNode* a, const WaitNode* b) {
    return a->_due < b->_due || (a->_due == b->_due && a->_order < b->_order);
}

void Scheduler::Place(std::size_t index, WaitNode* node) {
    _timers[index] = node;
    node->_heapIndex = index;
}

void Scheduler::PushTimer(WaitNode& node) {
    node._place = WaitNode::Place::Timers;
    _timers.push_back(&node);
    node._heapIndex = _timers.size() - 1;
    SiftUp(node._heapIndex);
}

// The last heap entry fills the hole. It may come from another branch, so it can be earlier than
// its new parent or later than its new children; hence a sift in both directions.
void Scheduler::RemoveTimer(WaitNode& node) {
    const std::size_t index = node._heapIndex;
    WaitNode* last = _timers.back();
    _timers.pop_back();
    node._place = WaitNode::Place::None;
    if (last == &node) return;
    Place(index, last);
    SiftUp(index);
    SiftDown(last->_heapIndex);
}

void Scheduler::SiftUp(std::size_t index) {
    WaitNode* node = _timers[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!Earlier(node, _timers[parent])) break;
        Place(index, _timers[parent]);
        index = parent;
    }
    Place(index, node);
}

void Scheduler::SiftDown(std::size_t index) {
    WaitNode* node = _timers[index];
    const std::size_t count = _timers.size();
    for (;;) {
        std::size_t child = 2 * index + 1;
        if (child >= count) break;
        if (child + 1 < count && Earlier(_timers[child + 1], _timers[child])) ++child;
        if (!Earlier(_timers[child], node)) break;
        Place(index, _timers[child]);
        index = child;
    }
    Place(index, node);
}

void Scheduler::ResumeDue() {
    _due.clear();
    _notYet.clear();
    // For a due time of 1.0, a clock at 0.9999995 is enough, as the tolerance lifts it to
    // 1.0000005.
    while (!_timers.empty() && _now + TIME_TOLERANCE >= _timers.front()->_due) {
        WaitNode* node = _timers.front();
        RemoveTimer(*node);
        node->_cancelled = node->_token.IsCancellationRequested();
        (node->_startFrame < _frame ? _due : _notYet).push_back(node);
    }
    // Pushed back only after the loop: a node that is due but began this frame would otherwise
    // return to the front and keep the loop running forever.
    for (WaitNode* node : _notYet) PushTimer(*node);
    for (WaitNode* node = _cancelled.Head; node;) {
        WaitNode* next = node->_next;
        if (node->_startFrame < _frame) TakeCancelled(*node);
        node = next;
    }
    ResumeInOrder();
}

void Scheduler::TakeCancelled(WaitNode& node) {
    Remove(_cancelled, node);
    node._place = WaitNode::Place::None;
    node._cancelled = true;
    _due.push_back(&node);
}

void Scheduler::ResumeInOrder() {
    std::sort(_due.begin(), _due.end(), [](const WaitNode* a, const WaitNode* b) { return a->_order < b->_order; });
    // The due nodes move into a linked list because a resumed task may destroy another waiting
    // frame, whose node then unlinks itself; a pointer kept in _due would dangle.
    for (WaitNode* node : _due) {
        node->_onCancel.Dispose();
        node->_place = WaitNode::Place::Ready;
        Append(_ready, *node);
    }
    _due.clear();
    // A resumed task may park new waits (they start this frame) or end other waits.
    while (WaitNode* node = _ready.Head) {
        // Taken out before the resume, which may free the frame and the node in it; the next pass
        // starts from the list head again.
        Remove(_ready, *node);
        node->_place = WaitNode::Place::None;
        if (node->_cancelled)
            detail::ResumeCancelled(node->_handle, node->_fireAndForget, node->_where);
        else
            node->_handle.resume();
    }
}

void Scheduler::CancelAll() {
    // A task that catches its cancellation may park again, and the next round cancels that wait
    // too; the limit keeps one that does so endlessly from blocking shutdown.
    for (int round = 0; round < 100 && HasWaits(); ++round) {
        _due.clear();
        for (WaitNode* node : _timers) {
            node->_place = WaitNode::Place::None;
            node->_cancelled = true;
            _due.push_back(node);
        }
        _timers.clear();
        while (WaitNode* node = _cancelled.Head) TakeCancelled(*node);
        ResumeInOrder();
    }
}

}  // namespace engine
