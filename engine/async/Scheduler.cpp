#include "engine/async/Scheduler.h"

namespace engine {
namespace {
// Absorbs the rounding of a float frame delta summed into the clock.
constexpr double TIME_TOLERANCE = 1e-6;
}

void WaitNode::Unlink() {
    if (!_list) return;
    (_prev ? _prev->_next : _list->Head) = _next;
    (_next ? _next->_prev : _list->Tail) = _prev;
    _prev = _next = nullptr;
    _list = nullptr;
}

void Scheduler::Append(List& list, WaitNode& node) {
    node._list = &list;
    node._prev = list.Tail;
    node._next = nullptr;
    (list.Tail ? list.Tail->_next : list.Head) = &node;
    list.Tail = &node;
}

void Scheduler::Park(WaitNode& node, std::coroutine_handle<> handle, double due, CancellationToken token) {
    node._handle = handle;
    node._due = due;
    node._token = std::move(token);
    node._startFrame = _frame;
    node._cancelled = false;
    Append(_waiting, node);
}

void Scheduler::ResumeDue(double now) {
    const std::int64_t frame = _frame;
    for (WaitNode* node = _waiting.Head; node;) {
        WaitNode* next = node->_next;
        if (node->_startFrame < frame) {
            const bool cancelled = node->_token.IsCancellationRequested();
            if (cancelled || now + TIME_TOLERANCE >= node->_due) {
                node->_cancelled = cancelled;
                node->Unlink();
                Append(_ready, *node);
            }
        }
        node = next;
    }
    // A resumed task may park new waits (they start this frame) or end other waits.
    while (WaitNode* node = _ready.Head) {
        node->Unlink();
        node->_handle.resume();
    }
}

void Scheduler::CancelAll() {
    for (int round = 0; round < 100 && _waiting.Head; ++round) {
        while (WaitNode* node = _waiting.Head) {
            node->_cancelled = true;
            node->Unlink();
            Append(_ready, *node);
        }
        while (WaitNode* node = _ready.Head) {
            node->Unlink();
            node->_handle.resume();
        }
    }
}

}  // namespace engine
