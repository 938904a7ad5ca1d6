#pragma once

#include <memory>
#include <string>

namespace engine {

class Transform;

// Base of everything the scene owns: a name and a liveness flag that weak handles share.
class Object {
public:
    Object() = default;
    explicit Object(std::string name) : _name(std::move(name)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool IsDestroyed() const { return _destroyed; }
    const std::shared_ptr<const bool>& AliveFlag() const { return _aliveView; }

protected:
    friend class GameObject;
    void MarkDestroyed() {
        _destroyed = true;
        *_alive = false;
    }

    // The transform of the object, or of the component's object: read many times per frame,
    // so it lies beside the virtual table pointer, which every frame update reads anyway.
    Transform* _transform = nullptr;

private:
    bool _destroyed = false;  // the same as the shared flag, without the indirection
    std::string _name;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<const bool> _aliveView = _alive;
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
