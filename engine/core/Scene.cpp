/*
 * Takes components from Awake to OnDestroy. EnableComponent runs Awake and OnEnable and queues the
 * component for RunPendingStarts, which calls Start and enters it into the ordered list that
 * UpdateComponents walks. Flags on the component record how far it has come, so nested or repeated
 * enabling does not run a step twice. Destroy only marks and unlists, and FreeDestroyed gives the
 * memory back at the end of the frame, so the raw pointers held in the lists stay readable until
 * then.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"

namespace engine {
namespace {

// A failing callback goes to the log; the frame and the other components go on.
template <typename F>
void Guarded(F&& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown exception in a component callback.");
    }
}

template <typename F>
void ForEachInTree(GameObject& object, F&& f) {
    f(object);
    for (Transform* child : object.GetTransform().Children()) ForEachInTree(child->GetGameObject(), f);
}

}  // namespace

Scene::~Scene() { Unload(); }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    {
        // The list outlives any instance being built, so its storage must not come from that
        // instance's arena.
        const ArenaScope shared{nullptr};
        _objects.push_back(std::move(object));
    }
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

void Scene::Load() {
    _loaded = true;
    // Within a batch only the flag is set; EndBatch then activates the root it is given.
    if (_batchDepth > 0) return;
    // Callbacks may create objects while this runs, so the loop goes by index and reads the size
    // anew. Objects added meanwhile were enabled on the spot, and the flags in EnableComponent
    // turn the second visit into nothing.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        GameObject& object = *_objects[i];
        if (!object.ActiveInHierarchy()) continue;
        const auto& components = object.Components();
        for (std::size_t k = 0; k < components.size() && object.ActiveInHierarchy(); ++k)
            EnableComponent(*components[k]);
    }
}

void Scene::EndBatch(GameObject* root) {
    // With two nested batches the inner end lowers the depth from 2 to 1 and returns; the outer
    // one reaches 0 and activates.
    if (--_batchDepth > 0 || !_loaded || !root) return;
    if (root->ActiveInHierarchy()) Activate(*root);
}

void Scene::EnableComponent(Component& c) {
    if (!c._awoken) {
        // Set before the call, so that an Awake which enables its own component does not enter
        // Awake again. A disabled component on an active object is awoken too.
        c._awoken = true;
        Guarded([&] { c.Awake(); });
    }
    // Asked after Awake, which may have disabled the component or deactivated its object.
    if (!c._enabled || c._enableCalled || !c._gameObject->ActiveInHierarchy()) return;
    // Enabling enters the component into lists that outlive any instance.
    const ArenaScope shared{nullptr};
    c._enableCalled = true;
    Guarded([&] { c.OnEnable(); });
    // A component that started earlier returns to the updates at once, unless OnEnable has just
    // disabled it; a new one has to pass through the start queue first.
    if (c._started && c._enableCalled) List(c);
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c._enableCalled) return;
    // Cleared before OnDisable runs, so a nested disable returns early and each OnEnable is paired
    // with one OnDisable.
    c._enableCalled = false;
    const ArenaScope shared{nullptr};
    Unlist(c);
    Guarded([&] { c.OnDisable(); });
}

void Scene::Activate(GameObject& object) {
    const auto& components = object.Components();
    // A callback may deactivate the object halfway, which leaves its remaining components
    // untouched.
    for (std::size_t k = 0; k < components.size() && object.ActiveInHierarchy(); ++k) EnableComponent(*components[k]);
    const auto& children = object.GetTransform().Children();
    for (std::size_t k = 0; k < children.size(); ++k) {
        GameObject& child = children[k]->GetGameObject();
        if (child.ActiveInHierarchy()) Activate(child);
    }
}

void Scene::Deactivate(GameObject& object) {
    for (const auto& c : object.Components()) DisableComponent(*c);
    for (Transform* child : object.GetTransform().Children()) Deactivate(child->GetGameObject());
}

void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyed()) return;
    const ArenaScope shared{nullptr};
    // Deactivation comes before marking, so that OnDisable still finds the object and the handles
    // to it alive.
    if (CallbacksRun() && object.ActiveInHierarchy()) Deactivate(object);
    object.MarkTreeDestroyed();
    // Held callbacks leave its components enabled, but never updated again.
    ForEachInTree(object, [this](GameObject& o) {
        for (const auto& c : o.Components()) Unlist(*c);
    });
    _destroyed.push_back(&object);
}

GameObject* Scene::Find(const std::string& name) const {
    // Inactive objects are found too; among equal names the one created first wins.
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && object->Name() == name) return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects)
        if (!object->IsDestroyed() && !object->GetTransform().Parent()) roots.push_back(object.get());
    return roots;
}

void Scene::RunPendingStarts() {
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        // Cleared even when the start is passed over, so that a component disabled while waiting
        // can queue again when it is next enabled. Components queued by a Start are reached in
        // this same pass.
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        Guarded([&] { c->Start(); });
        if (c->_enableCalled && !c->IsDestroyed()) List(*c);
    }
    _pendingStart.clear();
}

// Emptied entries keep their order number, so the list stays sorted and the binary search holds.
std::vector<Scene::UpdateEntry>::iterator Scene::FindEntry(std::uint64_t order) {
    return std::lower_bound(_updating.begin(), _updating.end(), order,
                            [](const UpdateEntry& entry, std::uint64_t o) { return entry.Order < o; });
}

void Scene::List(Component& c) {
    if (c._listed || c._skipsUpdate) return;
    c._listed = true;
    const ArenaScope shared{nullptr};
    const auto at = FindEntry(c._order);
    if (at != _updating.end() && at->Order == c._order) {
        at->Target = &c;  // left and back within one frame
        return;
    }
    // With the cursor at 5, an insertion at index 3 pushes the current entry to 6. The cursor has
    // to follow, or the loop would update that component twice.
    const std::ptrdiff_t index = at - _updating.begin();
    _updating.insert(at, {c._order, &c});
    // Entered before the one being updated: the loop goes on after that one.
    if (_updateCursor != NOT_UPDATING && index <= _updateCursor) ++_updateCursor;
}

void Scene::Unlist(Component& c) {
    if (!c._listed) return;
    c._listed = false;
    // A listed component has an entry to find, because the update step erases only emptied ones.
    FindEntry(c._order)->Target = nullptr;
    _emptyEntries = true;
}

void Scene::UpdateComponents() {
    // Components made during the updates start, and so enter the list, in a later frame.
    for (_updateCursor = 0; _updateCursor < static_cast<std::ptrdiff_t>(_updating.size()); ++_updateCursor) {
        PrefetchAhead(static_cast<std::size_t>(_updateCursor));
        if (Component* c = _updating[static_cast<std::size_t>(_updateCursor)].Target) Guarded([&] { c->Update(); });
    }
    _updateCursor = NOT_UPDATING;
    if (!_emptyEntries) return;
    // Erasing waits until the loop is over, as it would shift entries under the cursor.
    std::erase_if(_updating, [](const UpdateEntry& entry) { return !entry.Target; });
    _emptyEntries = false;
}

void Scene::PrefetchAhead(std::size_t cursor) {
    // Thousands of components lie spread over the heap: asked for a few entries ahead, their
    // memory and their transform's are mostly there by the time they update.
    constexpr std::size_t PAGE_AHEAD = 12;
    // The distances shrink because each step reads what an earlier one fetched. At cursor 100 the
    // page header of entry 112 is requested, the object of 108, the hot memory of 106 and the
    // transform of 104, whose address is read from the object requested four updates before.
    constexpr std::size_t OBJECT_AHEAD = 8;
    constexpr std::size_t HOT_AHEAD = 6;
    constexpr std::size_t TRANSFORM_AHEAD = 4;
    // An instance's hot memory is told by the page header of its objects. With fewer updates
    // than this, the frame's memory stays in the caches and asking only costs.
    constexpr std::size_t HOT_FROM = 4096;
    if (_updating.size() >= HOT_FROM) {
        if (cursor + PAGE_AHEAD < _updating.size())
            if (const Component* c = _updating[cursor + PAGE_AHEAD].Target) Arena::PrefetchPageOf(c);
        if (cursor + HOT_AHEAD < _updating.size())
            if (const Component* c = _updating[cursor + HOT_AHEAD].Target) {
                Arena::PrefetchHot(c, _lastHot);
                c->PrefetchUpdate();
            }
    }
    // Four lines of 64 bytes cover the first 256 bytes of the component.
    if (cursor + OBJECT_AHEAD < _updating.size())
        if (const Component* c = _updating[cursor + OBJECT_AHEAD].Target) Prefetch(c, 0, 4);
    if (cursor + TRANSFORM_AHEAD < _updating.size())
        if (const Component* c = _updating[cursor + TRANSFORM_AHEAD].Target) c->GetTransform().PrefetchPlacement();
}

void Scene::FreeDestroyed() {
    while (!_destroyed.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(_destroyed);
        for (GameObject* root : roots)
            ForEachInTree(*root, [](GameObject& object) {
                for (const auto& c : object.Components())
                    if (c->_awoken) Guarded([&] { c->OnDestroy(); });
            });
        // Detaching keeps a surviving parent from holding a pointer to a freed child.
        for (GameObject* root : roots) root->GetTransform().SetParent(nullptr, false);
        auto gone = [](const Component* c) { return c->IsDestroyed(); };
        // The pointer lists are purged before the objects go, since the test reads the components
        // themselves.
        std::erase_if(_components, gone);
        std::erase_if(_pendingStart, gone);
        EraseObjects([](const GameObject& o) { return o.IsDestroyed(); });
    }
}

template <typename Predicate>
void Scene::EraseObjects(Predicate&& erased) {
    // An object's memory may lie in its instance's arena: the holds go after every object is gone.
    _releasedArenas.clear();
    // Arenas are noted while the objects can still be read, once per object to match the hold its
    // constructor took: three erased objects of one arena give three releases.
    for (const auto& object : _objects)
        if (object->_arena && erased(*object)) _releasedArenas.push_back(object->_arena);
    std::erase_if(_objects, [&](const std::unique_ptr<GameObject>& o) { return erased(*o); });
    for (Arena* arena : _releasedArenas) arena->Release();
    _releasedArenas.clear();
}

void Scene::BroadcastApplicationPause(bool paused) {
    // The count is fixed first, so components added by a callback are not called in this round.
    // Destroying one meanwhile only marks it, and the activity test then passes over it.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c->IsActiveAndEnabled()) Guarded([&] { c->OnApplicationPause(paused); });
}

void Scene::BroadcastApplicationQuit() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c->IsActiveAndEnabled()) Guarded([&] { c->OnApplicationQuit(); });
}

void Scene::DrawGizmos() {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = _components[i]; c->IsActiveAndEnabled()) Guarded([&] { c->OnDrawGizmos(); });
}

void Scene::Unload() {
    if (_loaded && _batchDepth == 0)
        for (GameObject* root : RootObjects())
            if (root->ActiveInHierarchy()) Deactivate(*root);
    // With the depth raised CallbacksRun is false, so an OnDestroy that activates objects or adds
    // components sets off no new Awake or OnEnable.
    ++_batchDepth;  // no callbacks from here on
    for (Component* c : _components)
        if (c->_awoken && !c->IsDestroyed()) Guarded([&] { c->OnDestroy(); });
    // All objects are marked before the first is freed, so handles read during destruction already
    // report them as gone.
    for (auto& object : _objects) object->MarkTreeDestroyed();
    _components.clear();
    _updating.clear();
    _pendingStart.clear();
    _destroyed.clear();
    EraseObjects([](const GameObject&) { return true; });
    _loaded = false;
    --_batchDepth;
}

}  // namespace engine
