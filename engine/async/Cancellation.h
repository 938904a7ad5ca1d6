#pragma once

#include <exception>
#include <memory>

namespace engine {

// Thrown out of a wait whose token was cancelled; a task that ends with it ends silently.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {
struct CancelState {
    bool Cancelled = false;
};
}  // namespace detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->Cancelled; }
    bool CanBeCanceled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException{};
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const detail::CancelState> state) : _state(std::move(state)) {}
    std::shared_ptr<const detail::CancelState> _state;
};

// A handle to one cancellation source; copies refer to the same source.
class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<detail::CancelState>()) {}

    void Cancel() { _state->Cancelled = true; }
    bool IsCancellationRequested() const { return _state->Cancelled; }
    CancellationToken Token() const { return CancellationToken{_state}; }
    bool operator==(const CancellationTokenSource& other) const { return _state == other._state; }

private:
    std::shared_ptr<detail::CancelState> _state;
};

}  // namespace engine
