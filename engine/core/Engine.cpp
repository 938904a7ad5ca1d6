/*
 * Runs the world frame by frame and keeps the pointer to the current engine. Tick advances the
 * clock first, so the later steps of the frame share one time, and frees destroyed objects last.
 * Delayed calls wait in a list until RunDueInvokes finds them due.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"

namespace engine {
namespace {
Engine* current = nullptr;
std::uint64_t engines = 0;
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

// Serials start at 1, so the 0 that System begins its cache with matches no engine.
Engine::Engine() : _serial(++engines) {
    if (current) throw std::logic_error("An engine is already running.");
    current = this;
    Clock::SetCurrent(&_clock);
    Scheduler::SetCurrent(&_scheduler);
}

Engine::~Engine() {
    for (EngineSystem* system : _systems) system->Shutdown();
    _scheduler.CancelAll();
    _scene.Unload();
    // Callbacks run by Unload may schedule new work, which must not outlive the scene. The current
    // pointers are cleared last because those callbacks may still ask for them.
    _scheduler.CancelAll();
    Scheduler::SetCurrent(nullptr);
    Clock::SetCurrent(nullptr);
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("No engine is running.");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Tick(float dt) {
    _clock.Advance(dt);
    _scheduler.BeginFrame(_clock.FrameCount(), _clock.GameTime());
    for (EngineSystem* system : _systems) system->ApplyBackgroundWork();
    _scene.RunPendingStarts();
    _scheduler.ResumeDue();
    _scene.UpdateComponents();
    for (EngineSystem* system : _systems) system->LateStep();
    RunDueInvokes();
    _scene.FreeDestroyed();
}

void Engine::Fail(std::string reason) {
    if (!_failure) _failure = std::move(reason);
}

void Engine::AddSystem(EngineSystem& system) {
    // The search ends behind systems of equal order: with 10 and 20 present, another 10 goes
    // between them.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), system.Order(),
                               [](int order, const EngineSystem* other) { return order < other->Order(); });
    _systems.insert(at, &system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), &system), _systems.end());
}

void Engine::ScheduleInvoke(Component& component, std::string method, float delay) {
    const ArenaScope shared{nullptr};
    _invokes.push_back({Ref<Component>{&component}, std::move(method), _clock.GameTime() + delay, _clock.FrameCount()});
}

void Engine::RunDueInvokes() {
    const double now = _clock.GameTime();
    const std::int64_t frame = _clock.FrameCount();
    // Calls made by an invoked method are due in a later frame at the earliest.
    const std::size_t count = _invokes.size();
    std::vector<PendingInvoke> due;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PendingInvoke& invoke = _invokes[i];
        // A call with delay 0 still waits for the next frame. The tolerance absorbs rounding: a
        // call due at 2.0 runs at 1.9999995. If only B of A, B and C is due, C moves to index 1,
        // and the erase below drops index 2.
        if (invoke.Frame < frame && now + TIME_TOLERANCE >= invoke.Due)
            due.push_back(std::move(invoke));
        else if (kept++ != i)
            _invokes[kept - 1] = std::move(invoke);
    }
    _invokes.erase(_invokes.begin() + static_cast<std::ptrdiff_t>(kept),
                   _invokes.begin() + static_cast<std::ptrdiff_t>(count));
    // Calls begin only once the list is compacted, since a method may append to it. A target
    // destroyed by an earlier call is skipped.
    for (PendingInvoke& invoke : due)
        if (Component* target = invoke.Target.Get()) target->CallMethod(invoke.Method);
}

}  // namespace engine
