/*
 * Builds an object around its transform and tells the scene when its activity changes. Components
 * join through Attach, which links them to the object, registers them and, where callbacks run,
 * enables them; those added during a batch wait for its end.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : Object(std::move(name)), _scene(&scene), _arena(Arena::Of(this)) {
    if (_arena) _arena->Hold();
    // The transform must be in place before Attach asks whether the object is active.
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    Attach(std::move(transform));
}

GameObject::~GameObject() = default;

// Climbs the parents, so one inactive or destroyed ancestor makes everything below it inactive.
bool GameObject::ActiveInHierarchy() const {
    if (!_activeSelf || IsDestroyed()) return false;
    Transform* parent = _transform->Parent();
    return !parent || parent->GetGameObject().ActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || IsDestroyed()) return;
    // Activity is read before and after the flag changes: under an inactive parent both readings
    // are false and no callback runs.
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    if (!_scene->CallbacksRun()) return;
    const bool isActive = ActiveInHierarchy();
    if (!wasActive && isActive) _scene->Activate(*this);
    if (wasActive && !isActive) _scene->Deactivate(*this);
}

bool GameObject::SendMessage(std::string_view method) {
    bool called = false;
    // The call stands left of the ||, so a component is asked even after another has answered. The
    // size is read again each round because a method may add components.
    for (std::size_t i = 0; i < _components.size(); ++i) called = _components[i]->TryCallMethod(method) || called;
    return called;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    c._transform = _transform;
    c.ShareName(*this);
    _components.push_back(std::move(component));
    _scene->Register(c);
    if (_scene->CallbacksRun() && ActiveInHierarchy()) _scene->EnableComponent(c);
}

void GameObject::MarkTreeDestroyed() {
    MarkDestroyed();
    for (auto& c : _components) c->MarkDestroyed();
    for (Transform* child : _transform->Children()) child->GetGameObject().MarkTreeDestroyed();
}

}  // namespace engine
