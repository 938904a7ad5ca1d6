#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <source_location>

#include "engine/memory/BlockPool.h"

namespace engine {

// Thrown out of a wait whose token was cancelled; a task that ends with it ends silently.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {

// A place in the source: std::source_location where the library has it (it does not with clang
// 14), else the compiler's builtins. As a default argument, Here() tells where the call is.
struct SourcePlace {
    const char* File = "";
    std::uint_least32_t Line = 0;
    std::uint_least32_t Column = 0;

#if defined(__cpp_lib_source_location)
    static constexpr SourcePlace Here(std::source_location where = std::source_location::current()) {
        return {where.file_name(), where.line(), where.column()};
    }
#else
    static constexpr SourcePlace Here(const char* file = __builtin_FILE(), std::uint_least32_t line = __builtin_LINE(),
                                      std::uint_least32_t column = __builtin_COLUMN()) {
        return {file, line, column};
    }
#endif
};

// A place in the source where a task awaits a cancellable wait or tween. A cancellation there
// is thrown into the task; once one has been seen to pass through a fire-and-forget task to its
// end, which ends that task silently, later ones there end such a task by freeing its frame at
// once: the same end, without an exception object to allocate.
class CancelSite {
public:
    // The site of that place, made on first use.
    static CancelSite& At(const SourcePlace& where) noexcept;

    bool EndsTask() const { return _endsTask; }
    void SawEndTask() { _endsTask = _known; }
    [[noreturn]] void Throw();

private:
    friend class CancelSites;
    const char* _file = nullptr;
    std::uint_least32_t _line = 0;
    std::uint_least32_t _column = 0;
    bool _known = true;  // false for the one site that stands in when there are too many
    bool _endsTask = false;
};

// The cancellation of a wait, telling where the task awaited it.
class WaitCancelled final : public OperationCanceledException {
public:
    explicit WaitCancelled(CancelSite& site) : _site(&site) {}
    CancelSite& Site() const { return *_site; }

private:
    CancelSite* _site;
};

// Resumes a task whose wait ended as cancelled, so that the wait throws; or frees the frame
// of a fire-and-forget task where the cancellation is known to end it anyway.
void ResumeCancelled(std::coroutine_handle<> task, bool fireAndForget, const SourcePlace& where);

// A callback run when its source is cancelled; it lives in its owner, linked into the source.
struct CancelCallback {
    CancelCallback* Prev = nullptr;
    CancelCallback* Next = nullptr;
    void (*Function)(void*) = nullptr;
    void* Context = nullptr;
    bool Linked = false;
};

struct CancelState {
    bool Cancelled = false;
    CancelCallback* Head = nullptr;

    void Link(CancelCallback& callback) {
        callback.Prev = nullptr;
        callback.Next = Head;
        if (Head) Head->Prev = &callback;
        Head = &callback;
        callback.Linked = true;
    }
    void Unlink(CancelCallback& callback) {
        if (!callback.Linked) return;
        (callback.Prev ? callback.Prev->Next : Head) = callback.Next;
        if (callback.Next) callback.Next->Prev = callback.Prev;
        callback.Prev = callback.Next = nullptr;
        callback.Linked = false;
    }
    void Cancel() {
        if (Cancelled) return;
        Cancelled = true;
        while (CancelCallback* callback = Head) {
            Unlink(*callback);
            callback->Function(callback->Context);
        }
    }
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->Cancelled; }

private:
    friend class CancellationTokenSource;
    friend class CancellationRegistration;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> _state;
};

// Runs a function at the moment the token's source is cancelled (at once when it already is),
// until disposed or destroyed. It links itself into the source, so registering allocates nothing.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Register(const CancellationToken& token, void (*function)(void*), void* context) {
        Dispose();
        if (!token._state) return;
        if (token._state->Cancelled) {
            function(context);
            return;
        }
        _state = token._state;
        _callback.Function = function;
        _callback.Context = context;
        _state->Link(_callback);
    }

    void Dispose() {
        if (_state) _state->Unlink(_callback);
        _state.reset();
    }

private:
    std::shared_ptr<detail::CancelState> _state;
    detail::CancelCallback _callback;
};

// A handle to one cancellation source; copies refer to the same source.
class CancellationTokenSource {
public:
    CancellationTokenSource()
        : _state(std::allocate_shared<detail::CancelState>(BlockAllocator<detail::CancelState>{})) {}

    // Runs the registered callbacks at once, in the order opposite to their registration.
    void Cancel() { _state->Cancel(); }
    bool IsCancellationRequested() const { return _state->Cancelled; }
    CancellationToken Token() const { return CancellationToken{_state}; }
    bool operator==(const CancellationTokenSource& other) const { return _state == other._state; }

private:
    std::shared_ptr<detail::CancelState> _state;
};

}  // namespace engine
