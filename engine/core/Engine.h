#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine {

// A service of the engine with work at fixed steps of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void ApplyBackgroundWork() {}  // step 2
    virtual void LateStep() {}             // step 6
};

// The running world: clock, scene, tasks and services. One engine runs at a time.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Scene& GetScene() { return _scene; }
    Clock& GetClock() { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }

    // One frame, always in this order: clock, background results, starts, task waits,
    // component updates, tweens / agents / delayed calls, freeing of destroyed objects.
    void Tick(float dt);

    void Pause(bool paused) { _scene.BroadcastApplicationPause(paused); }
    void Quit() { _scene.BroadcastApplicationQuit(); }
    void DrawGizmos();

    void AddSystem(EngineSystem& system) { _systems.push_back(&system); }
    void RemoveSystem(EngineSystem& system);

    void ScheduleInvoke(Component& component, std::string method, float delay);

private:
    struct PendingInvoke {
        Ref<Component> Target;
        std::string Method;
        double Due;
        std::int64_t Frame;
    };
    void RunDueInvokes();

    Clock _clock;
    Scheduler _scheduler;
    Scene _scene;
    std::vector<EngineSystem*> _systems;
    std::vector<PendingInvoke> _invokes;
};

}  // namespace engine
