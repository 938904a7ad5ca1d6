#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/memory/Arena.h"

namespace engine {

class Scene;

// A node of the scene: a transform, a layer, an active flag and components, in the order added.
class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() const { return *_transform; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        ++_layerChangesEverywhere;
    }
    // Counts the layer changes of every object, so that copies of layers can tell they are current.
    static std::uint64_t LayerChangesEverywhere() { return _layerChangesEverywhere; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Adds a component; in a loaded scene an active object creates and enables it at once.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Components of a type on this object and its descendants, in hierarchy order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        for (Transform* child : _transform->Children())
            child->GetGameObject().CollectInChildren<T>(found, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The arena of the instance this object was built in; none outside instances. The scene
    // releases the object's hold on it once the object is gone.
    Arena* GetArena() const { return _arena; }

    // Calls the method of that name on every component that registered one.
    bool SendMessage(std::string_view method);

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void MarkTreeDestroyed();

    Transform* _transform = nullptr;  // read many times per frame, so first
    Scene* _scene;
    Arena* _arena;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    static inline std::uint64_t _layerChangesEverywhere = 0;
    bool _activeSelf = true;
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
