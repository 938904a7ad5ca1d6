#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine {

// A service of the engine with work at fixed steps of the frame. Systems run in the order of
// their `Order` (tweens 10, navigation agents 20), then by creation.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    virtual void ApplyBackgroundWork() {}  // step 2
    virtual void LateStep() {}             // step 6
    // Ends outstanding work before the scene is torn down.
    virtual void Shutdown() {}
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

    // The game cannot go on: its flow stopped on an error, or its quit could not save. The
    // first reason is kept. Whatever runs the frames polls Failure() after each frame and
    // after Quit, shows the reason and ends with a non-zero exit.
    void Fail(std::string reason);
    const std::optional<std::string>& Failure() const { return _failure; }

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);

    // The engine's own system of type T, made on first use and kept until the engine ends.
    template <typename T>
    T& System() {
        // Asked for at every query and every wait: the last answer is kept per type.
        static std::uint64_t cachedFor = 0;
        static T* cached = nullptr;
        if (cachedFor == _serial) return *cached;
        cached = &FindOrMakeSystem<T>();
        cachedFor = _serial;
        return *cached;
    }

    void ScheduleInvoke(Component& component, std::string method, float delay);

private:
    struct PendingInvoke {
        Ref<Component> Target;
        std::string Method;
        double Due;
        std::int64_t Frame;
    };
    void RunDueInvokes();

    template <typename T>
    T& FindOrMakeSystem() {
        for (auto& owned : _ownedSystems)
            if (auto* system = dynamic_cast<T*>(owned.get())) return *system;
        // A system first asked for while an instance is built lives beyond it.
        const ArenaScope shared{nullptr};
        _ownedSystems.push_back(std::make_unique<T>());
        AddSystem(*_ownedSystems.back());
        return static_cast<T&>(*_ownedSystems.back());
    }

    const std::uint64_t _serial;  // tells this engine from those that ran before at the same address

    Clock _clock;
    Scheduler _scheduler;
    Scene _scene;
    std::vector<std::unique_ptr<EngineSystem>> _ownedSystems;
    std::vector<EngineSystem*> _systems;
    std::vector<PendingInvoke> _invokes;
    std::optional<std::string> _failure;
};

}  // namespace engine
