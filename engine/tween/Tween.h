#pragma once

#include <coroutine>
#include <cstdint>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class TweenSystem;

namespace detail {
struct TweenList {
    Tween* Head = nullptr;
    Tween* Tail = nullptr;
};
}  // namespace detail

// An eased move of a transform's world position, awaited where it is made:
//
//     co_await Tween::Move(transform, to, 0.5f, Ease::OutQuart, token);
//
// It starts from where the transform is when Move is called, runs in scaled game time and is
// advanced at the frame's tween step while it is awaited; the wait never ends in the frame it
// began. Cancelling the token completes the move at its end point at once and ends the wait as
// cancelled at the next tween step (the awaiting task ends silently); a token already cancelled when the wait begins
// does the same at once. A target destroyed meanwhile ends the wait as cancelled untouched.
// The tween lives inside the awaiting coroutine's frame and links itself into the
// TweenSystem, so it allocates nothing.
class [[nodiscard]] Tween {
public:
    // A negative duration is an error, as for a delay.
    // `where` is where it is awaited (see detail::CancelSite).
    static Tween Move(Transform& transform, Vector3 to, float duration, Ease ease = Ease::OutQuad,
                      CancellationToken token = {}, detail::SourcePlace where = detail::SourcePlace::Here());

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween();

    bool await_ready();
    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiter) {
        constexpr bool fireAndForget = detail::IS_FIRE_AND_FORGET<Promise>;
        if (_cancelled) {
            if (!fireAndForget) return false;
            waiter.destroy();
            return true;
        }
        _fireAndForget = fireAndForget;
        Suspend(waiter);
        return true;
    }
    // Throws OperationCanceledException when the move was cancelled.
    void await_resume() const;

private:
    friend class TweenSystem;

    Tween(Transform& transform, Vector3 to, float duration, Ease ease, CancellationToken token,
          detail::SourcePlace where);
    void Suspend(std::coroutine_handle<> waiter);
    void Unlink();
    // Puts the target at the end point, when it still exists.
    void SnapToEnd();

    Ref<Transform> _target;
    Vector3 _from;
    Vector3 _to;
    float _duration;
    Ease _ease;
    CancellationToken _token;
    CancellationRegistration _onCancel;  // snaps to the end point the moment the token is cancelled
    double _startTime;
    std::int64_t _startFrame;
    detail::SourcePlace _where;
    bool _cancelled = false;
    bool _fireAndForget = false;

    // Links of the system's intrusive lists.
    std::coroutine_handle<> _waiter;
    Tween* _prev = nullptr;
    Tween* _next = nullptr;
    detail::TweenList* _list = nullptr;
};

}  // namespace engine
