#pragma once

#include <memory>
#include <string>

#include "engine/memory/BlockPool.h"

namespace engine {

// Base of everything the scene owns: a name and a liveness flag that weak handles share.
// A frame reads little of it, and what it reads comes first; the name lies elsewhere, and the
// flag the handles share is made when the first handle asks for it.
class Object {
public:
    Object() = default;
    explicit Object(std::string name) { SetName(std::move(name)); }
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name ? *_name : NoName(); }
    void SetName(std::string name) {
        if (!_ownName) _ownName = std::make_unique<std::string>();
        *_ownName = std::move(name);
        _name = _ownName.get();
    }

    bool IsDestroyed() const { return _destroyed; }
    // Shared with weak handles; it outlives the object, so it comes from the block pool and
    // never from an instance's arena.
    const std::shared_ptr<const bool>& AliveFlag() const {
        if (!_alive) _alive = std::allocate_shared<bool>(BlockAllocator<bool>{}, !_destroyed);
        return _alive;
    }

protected:
    friend class GameObject;
    void MarkDestroyed() {
        _destroyed = true;
        if (_alive) *const_cast<bool*>(_alive.get()) = false;
    }
    // Shows another object's name as its own, as a component shows its game object's.
    void ShareName(const Object& other) { _name = &other.Name(); }

private:
    static const std::string& NoName() {
        static const std::string none;
        return none;
    }

    bool _destroyed = false;  // the same as the shared flag, without the indirection
    const std::string* _name = nullptr;
    std::unique_ptr<std::string> _ownName;
    mutable std::shared_ptr<const bool> _alive;
};

// Asks for the cache lines [first, last) of an object ahead of its use.
inline void Prefetch(const void* object, int first, int last) {
    constexpr int LINE = 64;
    const auto* bytes = static_cast<const char*>(object);
    for (int line = first; line < last; ++line) __builtin_prefetch(bytes + line * LINE);
}

// A non-owning handle that tells a destroyed object from a living one.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _alive(object ? object->AliveFlag() : nullptr) {}

    T* Get() const { return IsAlive() ? _object : nullptr; }
    bool IsAlive() const { return _alive && *_alive; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    T* _object = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace engine
