/*
 * Turns raw pointer input into calls on UI components. PointerDown raycasts once and keeps, for
 * that pointer id, the objects that will get its drags and its release; PointerMove and PointerUp
 * work from this record and do not raycast again. The record is added, updated or removed before
 * the matching handler runs, since a handler may call back into this system and change the list.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem& EventSystem::Current() { return Engine::Current().System<EventSystem>(); }

GameObject* EventSystem::ParentOf(const GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

GameObject* EventSystem::RaycastTarget(Vector2 screenPosition) const {
    GameObject* hit = nullptr;
    // Each later match overwrites the hit, so where canvases overlap the last one in the roster
    // wins.
    for (const Canvas* canvas : Canvas::Members())
        if (canvas->IsRoot())
            RaycastTree(canvas->GetGameObject(), *canvas, screenPosition, hit);  // nested ones through their root
    return hit;
}

void EventSystem::RaycastTree(const GameObject& object, const Canvas& canvas, Vector2 screenPosition,
                              GameObject*& hit) const {
    // An inactive object hides its whole subtree from the raycast.
    if (!object.ActiveInHierarchy()) return;
    const Canvas* own = object.GetComponent<Canvas>();
    // A nested canvas replaces the camera used for its own object and everything below it.
    const Canvas& seenBy = own ? *own : canvas;
    if (const auto* rect = object.GetComponent<RectTransform>();
        rect && rect->IsActiveAndEnabled() && rect->RaycastTarget() &&
        rect->ContainsScreenPoint(screenPosition, seenBy.WorldCamera()))
        hit = &rect->GetGameObject();
    // Children come after their parent and in order, so a child beats its parent and a later
    // sibling beats an earlier one.
    for (const Transform* child : object.GetTransform().Children())
        RaycastTree(child->GetGameObject(), seenBy, screenPosition, hit);
}

const EventSystem::Pointer* EventSystem::Find(int pointerId) const {
    for (const Pointer& pointer : _pointers)
        if (pointer.Data.PointerId == pointerId) return &pointer;
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    return const_cast<Pointer*>(std::as_const(*this).Find(pointerId));
}

void EventSystem::PointerDown(Vector2 screenPosition, int pointerId) {
    if (Find(pointerId)) PointerUp(screenPosition, pointerId);  // a press never lost its release
    Pointer pointer;
    pointer.Data = {pointerId, screenPosition, screenPosition, Vector2{0.0f}};
    GameObject* target = RaycastTarget(screenPosition);
    GameObject* owner = nullptr;
    // The object is kept rather than the handler, and drag and release may belong to different
    // objects. Without a handler the reference stays empty and nothing is sent.
    if (FindHandler<IDragHandler>(target, &owner)) pointer.DragTarget = owner;
    if (FindHandler<IPointerUpHandler>(target, &owner)) pointer.UpTarget = owner;
    _pointers.push_back(pointer);
    // Gets the local copy, not the list element, so the data stays valid if the handler adds or
    // removes pointers.
    if (auto* handler = FindHandler<IPointerDownHandler>(target)) handler->OnPointerDown(pointer.Data);
}

void EventSystem::PointerMove(Vector2 screenPosition, int pointerId) {
    Pointer* pointer = Find(pointerId);
    if (!pointer || pointer->Data.Position == screenPosition) return;
    // Measured from the last known position: a move from (10, 10) to (13, 14) gives (3, 4).
    pointer->Data.Delta = screenPosition - pointer->Data.Position;
    pointer->Data.Position = screenPosition;
    const PointerEventData data = pointer->Data;  // a handler may press or release pointers
    if (GameObject* target = pointer->DragTarget.Get())
        if (auto* handler = HandlerOn<IDragHandler>(*target)) handler->OnDrag(data);
}

void EventSystem::PointerUp(Vector2 screenPosition, int pointerId) {
    Pointer* pointer = Find(pointerId);
    if (!pointer) return;
    PointerEventData data = pointer->Data;
    data.Delta = screenPosition - data.Position;
    data.Position = screenPosition;
    const Ref<GameObject> target = pointer->UpTarget;
    // Erasing invalidates `pointer`, which is why the data and the target were copied out first.
    _pointers.erase(_pointers.begin() + (pointer - _pointers.data()));
    // The handler is looked up again, so one destroyed or disabled since the press gets no
    // release.
    if (GameObject* object = target.Get())
        if (auto* handler = HandlerOn<IPointerUpHandler>(*object)) handler->OnPointerUp(data);
}

}  // namespace engine
