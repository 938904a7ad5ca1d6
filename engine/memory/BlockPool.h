#pragma once

#include <cstddef>

namespace engine {

// Memory for the engine's small objects that come and go: the frames of coroutine tasks, the
// states of cancellation sources and of navigation-mesh updates, the physics grid's cell lists.
// Blocks come in a few sizes, each with a free list; a freed block goes back on its list and
// is handed out again, so once as many blocks have been in use at once as play needs, nothing
// more is allocated. Larger requests go to the heap. The blocks are kept until the process ends.
class BlockPool {
public:
    static constexpr std::size_t LARGEST_BLOCK = 2048;

    BlockPool() = delete;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

// A standard allocator over the block pool, for std::allocate_shared and the like.
template <typename T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
