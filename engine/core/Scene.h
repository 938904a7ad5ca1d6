#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Owns the game objects of the running world and drives their components' life cycle.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Makes a new active object at the root, or under `parent`.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Creates and enables the components of active objects in scene order; from now on
    // objects and components that appear or become active run their callbacks at once.
    void Load();

    // Builds objects without running callbacks; the end of the outermost batch creates
    // and enables what the batch built, as Load does.
    void BeginBatch() { ++_batchDepth; }
    void EndBatch(GameObject* root);

    // Deactivates at once; frees at the end of the frame.
    void Destroy(GameObject& object);

    template <typename T>
    T* FindObjectOfType() const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyed() && c->GetGameObject().ActiveInHierarchy())
                return t;
        return nullptr;
    }

    // Every component of a type on an active object, in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyed() && c->GetGameObject().ActiveInHierarchy())
                found.push_back(t);
        return found;
    }

    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> RootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

    // Frame steps run by the engine.
    void RunPendingStarts();
    void UpdateComponents();
    void FreeDestroyed();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    void DrawGizmos();

    // Disables and destroys every object, as when the app ends.
    void Unload();

private:
    friend class GameObject;
    friend class Component;

    bool CallbacksRun() const { return _loaded && _batchDepth == 0; }
    void Register(Component& component) {
        component._order = _nextOrder++;
        const ArenaScope shared{nullptr};
        _components.push_back(&component);
    }
    // Enters a started, enabled component into the update list, in creation order, and
    // takes one out.
    void List(Component& component);
    void Unlist(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    template <typename Predicate>
    void EraseObjects(Predicate&& erased);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order
    // The components whose frame update is due, in creation order: entered when started and
    // enabled, and when they are disabled, destroyed or prove to have no update of their own
    // left as an empty entry, which the end of the update step clears away. The frame reads
    // nothing of a component but its update.
    struct UpdateEntry {
        std::uint64_t Order;
        Component* Target;  // none once left
    };
    std::vector<UpdateEntry>::iterator FindEntry(std::uint64_t order);
    void PrefetchAhead(std::size_t cursor);
    const void* _lastHot = nullptr;  // the hot memory asked for last
    std::vector<UpdateEntry> _updating;
    bool _emptyEntries = false;
    static constexpr std::ptrdiff_t NOT_UPDATING = -1;
    std::ptrdiff_t _updateCursor = NOT_UPDATING;  // the entry being updated
    std::uint64_t _nextOrder = 0;
    std::vector<Component*> _pendingStart;
    std::vector<GameObject*> _destroyed;
    std::vector<Arena*> _releasedArenas;  // kept, so that freeing objects allocates nothing
    int _batchDepth = 0;
    bool _loaded = false;
};

}  // namespace engine
