#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/object/Object.h"

// Base of a scene component of which one instance lives: the first one created is adopted,
// a later duplicate destroys its own object. T is the deriving component itself.
template <typename T>
class Singleton : public engine::Component {
public:
    // Kept for the scene data; with a single scene there is no load for the object to survive.
    bool dontDestroyOnLoad = false;

    // The adopted instance; looked up in the scene while the slot holds no living one.
    static T* Instance() {
        if (!instance && engine::Engine::HasCurrent())
            instance = engine::Engine::Current().GetScene().FindObjectOfType<T>();
        return instance.Get();
    }

    // A derived component with creation work of its own calls this first.
    void Awake() override {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "T derives from Singleton<T>");
        T* self = static_cast<T*>(this);
        if (!instance)
            instance = self;
        else if (instance.Get() != self)
            GetScene().Destroy(GetGameObject());
    }

protected:
    Singleton() = default;

private:
    // A weak handle: a destroyed instance counts as none.
    static inline constinit engine::Ref<T> instance;
};
