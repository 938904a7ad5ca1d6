#include "engine/navigation/build/NavMeshBuildOperation.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/async/Cancellation.h"

namespace engine {
namespace {

// Keeps the blocks it frees for the next allocation of the same type, so that a game that
// updates its mesh as it goes allocates nothing for it once a few updates have run.
template <typename T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (count != 1 || !_free) return static_cast<T*>(::operator new(count * sizeof(T)));
        return reinterpret_cast<T*>(std::exchange(_free, _free->Next));
    }

    void deallocate(T* pointer, std::size_t count) {
        if (count != 1) {
            ::operator delete(pointer);
            return;
        }
        _free = ::new (static_cast<void*>(pointer)) Block{_free};
    }

    template <typename U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }

private:
    struct Block {
        Block* Next;
    };
    static_assert(sizeof(T) >= sizeof(Block) && alignof(T) >= alignof(Block));

    // Never freed: the few blocks stay reachable until the program ends.
    static inline Block* _free = nullptr;
};

}  // namespace

std::shared_ptr<NavMeshBuildOperation::State> NavMeshBuildOperation::State::Make() {
    return std::allocate_shared<State>(RecyclingAllocator<State>{});
}

void NavMeshBuildOperation::await_suspend(std::coroutine_handle<> waiter) {
    if (_state->Waiter) throw std::logic_error("A navigation-mesh update is already awaited.");
    _state->Waiter = waiter;
}

void NavMeshBuildOperation::await_resume() const {
    if (IsAbandoned()) throw OperationCanceledException{};
}

}  // namespace engine
