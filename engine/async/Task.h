#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/memory/BlockPool.h"

namespace engine {

namespace detail {
// Writes a task's failure to the log as an error line; a cancellation is silent.
void ReportUnobserved(std::exception_ptr error) noexcept;
// The end of a fire-and-forget task that its own code let an exception leave.
void EndFireAndForget() noexcept;

// Coroutine frames come from the block pool: the game starts short tasks all the time.
struct PooledFrame {
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }
};
}  // namespace detail

// A task nobody waits for: runs synchronously up to its first wait, then on the frame loop,
// and frees itself at its end. A cancelled wait ends it silently; any other error it lets out
// ends it and goes to the log as an error line.
struct FireAndForget {
    struct promise_type : detail::PooledFrame {
        FireAndForget get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { detail::EndFireAndForget(); }
    };
};

namespace detail {
template <typename Promise>
constexpr bool IS_FIRE_AND_FORGET = std::is_same_v<Promise, FireAndForget::promise_type>;
}

template <typename T = void>
class Task;

namespace detail {

struct TaskPromiseBase : PooledFrame {
    std::coroutine_handle<> Continuation;
    std::exception_ptr Error;
    bool Detached = false;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            TaskPromiseBase& promise = self.promise();
            if (promise.Detached) {
                if (promise.Error) ReportUnobserved(promise.Error);
                self.destroy();
                return std::noop_coroutine();
            }
            return promise.Continuation ? promise.Continuation : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { Error = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> Value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& value) {
        Value.emplace(std::forward<U>(value));
    }
    T TakeResult() {
        if (Error) std::rethrow_exception(Error);
        return std::move(*Value);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() {
        if (Error) std::rethrow_exception(Error);
    }
};

}  // namespace detail

// An operation others can wait for. Its lifetime, as every task of the engine keeps it:
// - Eager start: calling the coroutine runs it at once, up to its first wait; the Task is the
//   handle of what runs on from there.
// - One waiter: awaiting it resumes the waiter when it ends (at once when it has already
//   ended) and passes on its result, moved out, or its error. A second waiter of an unfinished
//   task takes the first one's place, which is then never resumed. Awaiting an empty or
//   moved-from Task is an error.
// - Detach when dropped: a Task destroyed or assigned over before its end does not stop the
//   operation; it runs on to its end and frees itself, and an error it ends with goes to the
//   log (a cancellation silently).
// - Cancel on destroy: when the engine ends, every wait still parked ends as cancelled, before
//   the scene is torn down and again after, so each waiting task runs on from its wait with a
//   cancellation, which ends it unless it catches it.
// Tasks run on the main thread only.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    // An empty or moved-from task holds no operation to wait for: awaiting it is an error.
    bool await_ready() const {
        if (!_handle) throw std::logic_error("Awaiting a Task that holds no operation (empty or moved from).");
        return _handle.done();
    }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { _handle.promise().Continuation = waiter; }
    T await_resume() { return _handle.promise().TakeResult(); }

private:
    // An unfinished task that nobody holds any more finishes on its own and frees itself.
    void Release() {
        if (!_handle) return;
        if (_handle.done()) {
            _handle.destroy();
        } else {
            _handle.promise().Detached = true;
            _handle.promise().Continuation = {};
        }
        _handle = {};
    }

    Handle _handle;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>{std::coroutine_handle<TaskPromise<T>>::from_promise(*this)};
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>{std::coroutine_handle<TaskPromise<void>>::from_promise(*this)};
}
}  // namespace detail

// Waits a time on the frame clock. A wait whose token is already cancelled ends at once.
// `where` is where it is awaited (see detail::CancelSite).
class WaitAwaiter {
public:
    WaitAwaiter(double due, CancellationToken token, detail::SourcePlace where)
        : _due(due), _token(std::move(token)), _node(where) {}
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter(WaitAwaiter&& other) noexcept
        : _due(other._due), _token(std::move(other._token)), _node(other._node.Where()) {}

    bool await_ready() const noexcept {
        return _token.IsCancellationRequested() && !detail::CancelSite::At(_node.Where()).EndsTask();
    }
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        constexpr bool fireAndForget = detail::IS_FIRE_AND_FORGET<Promise>;
        if (_token.IsCancellationRequested()) {
            if (!fireAndForget) return false;
            handle.destroy();
            return true;
        }
        _node.EndsFireAndForget(fireAndForget);
        Scheduler::Current().Park(_node, handle, _due, _token);
        return true;
    }
    void await_resume() const {
        if (_node.WasCancelled() || _token.IsCancellationRequested()) detail::CancelSite::At(_node.Where()).Throw();
    }

private:
    double _due;
    CancellationToken _token;
    WaitNode _node;
};

// Waits `seconds` of scaled game time, ending at the update step of a later frame.
// A negative delay is an error, and so is one that is not a number, which would never end.
inline WaitAwaiter Delay(float seconds, CancellationToken token = {},
                         detail::SourcePlace where = detail::SourcePlace::Here()) {
    if (seconds < 0.0f) throw std::invalid_argument("Delay does not allow a negative delay.");
    if (seconds != seconds) throw std::invalid_argument("Delay does not allow a delay that is not a number.");
    return WaitAwaiter{Scheduler::Current().Now() + static_cast<double>(seconds), std::move(token), where};
}

// Waits until the update step of the next frame.
inline WaitAwaiter NextFrame(CancellationToken token = {}, detail::SourcePlace where = detail::SourcePlace::Here()) {
    return WaitAwaiter{Scheduler::Current().Now(), std::move(token), where};
}

}  // namespace engine
