#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// A behaviour attached to a game object, called by the engine at fixed points of its life.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Calls the method registered under `method` after `delay` seconds of scaled game time.
    void Invoke(std::string_view method, float delay);

    // Calls the method registered under the name, if there is one.
    bool TryCallMethod(std::string_view name);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base does nothing, and a component that keeps it is left out of the frame's
    // updates from its first one on; an override need not call it.
    virtual void Update();
    // Asks for the memory of other objects that its next Update reads. The update loop calls
    // it a few components ahead where the frame no longer fits the caches.
    virtual void PrefetchUpdate() const {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDrawGizmos() {}

    // Makes a method reachable by name for Invoke.
    void RegisterMethod(std::string name, std::function<void()> method);

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    using MethodList = std::vector<std::pair<std::string, std::function<void()>>>;

    void CallMethod(const std::string& name);

    // What the frame reads first; the few methods reachable by name lie elsewhere. The
    // transform is read many times per frame, so it comes right after the object base.
    Transform* _transform = nullptr;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    bool _skipsUpdate = false;  // its type has no frame update of its own
    bool _listed = false;       // in the scene's update list
    std::uint64_t _order = 0;   // when it was made, among all of the scene's components
    std::unique_ptr<MethodList> _methods;  // made by the first RegisterMethod
};

}  // namespace engine
