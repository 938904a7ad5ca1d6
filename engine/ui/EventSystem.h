#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

// Delivers pointer presses, moves and releases to the UI element under the pointer. A press
// finds the topmost raycast target under it (later elements are drawn above earlier ones) and
// the nearest handler on it or above it; moves go to the drag handler found at the press and
// the release to the pointer-up handler found there, wherever the pointer is by then.
class EventSystem final : public EngineSystem {
public:
    static EventSystem& Current();

    // The topmost active raycast target under the screen point, if any.
    GameObject* RaycastTarget(Vector2 screenPosition) const;

    void PointerDown(Vector2 screenPosition, int pointerId = 0);
    // A move of a pressed pointer to a new place; an unpressed or unmoved pointer sends nothing.
    void PointerMove(Vector2 screenPosition, int pointerId = 0);
    void PointerUp(Vector2 screenPosition, int pointerId = 0);
    bool IsPressed(int pointerId = 0) const { return Find(pointerId) != nullptr; }

    // The nearest active, enabled handler of the kind on the object or above it.
    template <typename Handler>
    static Handler* FindHandler(GameObject* from, GameObject** owner = nullptr) {
        for (GameObject* at = from; at; at = ParentOf(*at)) {
            if (Handler* handler = HandlerOn<Handler>(*at)) {
                if (owner) *owner = at;
                return handler;
            }
        }
        return nullptr;
    }

    // The first active, enabled handler of the kind on the object itself.
    template <typename Handler>
    static Handler* HandlerOn(const GameObject& object) {
        for (const auto& component : object.Components())
            if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && component->IsActiveAndEnabled())
                return handler;
        return nullptr;
    }

    void Shutdown() override { _pointers.clear(); }

private:
    struct Pointer {
        PointerEventData Data;
        Ref<GameObject> DragTarget;
        Ref<GameObject> UpTarget;
    };

    static GameObject* ParentOf(const GameObject& object);
    const Pointer* Find(int pointerId) const;
    Pointer* Find(int pointerId);
    void RaycastTree(const GameObject& object, const Canvas& canvas, Vector2 screenPosition, GameObject*& hit) const;

    std::vector<Pointer> _pointers;
};

}  // namespace engine
