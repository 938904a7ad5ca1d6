/*
 * Moves a transform along an eased path while a coroutine waits, then resumes that coroutine. A
 * wait goes through await_ready and Suspend and ends in await_resume; in between, the tween sits
 * in the system's running list and then in its ready list. LateStep updates the running tweens
 * first and resumes the ended ones only after that walk, so resumed code can start or destroy
 * tweens without upsetting it.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <stdexcept>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
// Absorbs the rounding of float frame deltas summed into the clock, as the scheduler does.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

Tween Tween::Move(Transform& transform, Vector3 to, float duration, Ease ease, CancellationToken token,
                  detail::SourcePlace where) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(duration >= 0.0f)) throw std::invalid_argument("Tween does not allow a negative duration.");
    return Tween{transform, to, duration, ease, std::move(token), where};
}

Tween::Tween(Transform& transform, Vector3 to, float duration, Ease ease, CancellationToken token,
             detail::SourcePlace where)
    : _target(&transform),
      _from(transform.Position()),
      _to(to),
      _duration(duration),
      _ease(ease),
      _token(std::move(token)),
      _startTime(Engine::Current().GetClock().GameTime()),
      _startFrame(Engine::Current().GetClock().FrameCount()),
      _where(where) {}

// A coroutine frame destroyed in the middle of a wait takes its tween out of the list here, so no
// list keeps a pointer to it.
Tween::~Tween() {
    _onCancel.Dispose();
    Unlink();
}

bool Tween::await_ready() {
    if (_token.IsCancellationRequested() || Engine::Current().System<TweenSystem>().IsShutDown()) {
        SnapToEnd();
        _cancelled = true;
        // True goes straight to await_resume, which throws. False goes to await_suspend, which
        // sees _cancelled and destroys a fire-and-forget waiter.
        return !detail::CancelSite::At(_where).EndsTask();
    }
    return false;
}

void Tween::Suspend(std::coroutine_handle<> waiter) {
    _waiter = waiter;
    TweenSystem::Append(Engine::Current().System<TweenSystem>()._running, *this);
    // Cancelling only moves the target; the tween stays listed until LateStep ends the wait.
    _onCancel.Register(_token, [](void* tween) { static_cast<Tween*>(tween)->SnapToEnd(); }, this);
}

void Tween::await_resume() const {
    if (_cancelled) detail::CancelSite::At(_where).Throw();
}

// Does nothing for a tween in no list, so the destructor may run after the system has already
// unlinked it.
void Tween::Unlink() {
    if (!_list) return;
    (_prev ? _prev->_next : _list->Head) = _next;
    (_next ? _next->_prev : _list->Tail) = _prev;
    _prev = _next = nullptr;
    _list = nullptr;
}

void Tween::SnapToEnd() {
    if (Transform* target = _target.Get()) target->SetPosition(_to);
}

TweenSystem::~TweenSystem() {
    // Tweens still linked belong to coroutines that were never resumed; they must not reach back.
    for (detail::TweenList* list : {&_running, &_ready})
        while (Tween* tween = list->Head) tween->Unlink();
}

// The tween must be in no list, because its old links are overwritten without mending the
// neighbours.
void TweenSystem::Append(detail::TweenList& list, Tween& tween) {
    tween._list = &list;
    tween._prev = list.Tail;
    tween._next = nullptr;
    (list.Tail ? list.Tail->_next : list.Head) = &tween;
    list.Tail = &tween;
}

void TweenSystem::LateStep() {
    const Clock& clock = Engine::Current().GetClock();
    const double now = clock.GameTime();
    const std::int64_t frame = clock.FrameCount();
    for (Tween* tween = _running.Head; tween;) {
        // Read before the tween can move to the ready list, since Append clears its _next.
        Tween* next = tween->_next;
        // A tween made in this frame is skipped, so even a zero duration takes until a later
        // frame.
        if (tween->_startFrame < frame) {
            Transform* target = tween->_target.Get();
            const double elapsed = now - tween->_startTime;
            bool ended = true;
            if (!target || tween->_token.IsCancellationRequested()) {
                // Put at its end point when the cancel came; the object may have moved on since.
                tween->_cancelled = true;
            } else if (elapsed + TIME_TOLERANCE >= static_cast<double>(tween->_duration)) {
                // Lands on the exact end point. With elapsed time at zero or more, a zero duration
                // ends here and never reaches the division below.
                target->SetPosition(tween->_to);
            } else {
                // At 0.25 s of a 0.5 s move progress is 0.5, which OutQuart turns into 1 - 0.5^4 =
                // 0.9375 of the way.
                const float progress = static_cast<float>(elapsed / static_cast<double>(tween->_duration));
                target->SetPosition(tween->_from + (tween->_to - tween->_from) * Evaluate(tween->_ease, progress));
                ended = false;
            }
            if (ended) {
                tween->Unlink();
                Append(_ready, *tween);
            }
        }
        tween = next;
    }
    ResumeReady();
}

void TweenSystem::ResumeReady() {
    // A resumed task may start new tweens (they begin this frame) or end other ones.
    while (Tween* tween = _ready.Head) {
        // Unlinked before resuming, because the resumed coroutine may destroy the tween along with
        // its frame; nothing reads the tween afterwards.
        tween->Unlink();
        if (tween->_cancelled)
            detail::ResumeCancelled(tween->_waiter, tween->_fireAndForget, tween->_where);
        else
            tween->_waiter.resume();
    }
}

void TweenSystem::Shutdown() {
    _shutDown = true;
    // Resumed tasks that await again end at once (await_ready), so one pass empties the list.
    while (_running.Head) {
        while (Tween* tween = _running.Head) {
            tween->_cancelled = true;
            tween->SnapToEnd();
            tween->Unlink();
            Append(_ready, *tween);
        }
        ResumeReady();
    }
}

int TweenSystem::RunningCount() const {
    int count = 0;
    for (const Tween* tween = _running.Head; tween; tween = tween->_next) ++count;
    return count;
}

}  // namespace engine
