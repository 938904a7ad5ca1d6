#pragma once

#include <cstddef>

namespace BehaviourTree {

// The memory of one tree's nodes and child lists, taken in a few chunks and given back with the
// tree, so that an evaluation walks one block instead of nodes scattered over the heap. A tree
// opens its block while it builds its nodes.
class NodeBlock {
public:
    NodeBlock() = default;
    ~NodeBlock();
    NodeBlock(const NodeBlock&) = delete;
    NodeBlock& operator=(const NodeBlock&) = delete;

    // The block that nodes made now go to, if a tree is being built.
    static NodeBlock* Open();

    void* Allocate(std::size_t size, std::size_t alignment);
    bool Contains(const void* pointer) const;
    // The end of the memory in use in the newest chunk.
    const void* End() const { return _next; }

    // Opens a block for a scope, and the one open before again after it.
    class Scope {
    public:
        explicit Scope(NodeBlock& block);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NodeBlock* _previous;
    };

    // A standard allocator that takes from the open block, which frees the memory with its tree.
    // It holds nothing, so that a list's shared control block carries no pointer to the block.
    template <typename T>
    struct Allocator {
        using value_type = T;

        Allocator() = default;
        template <typename U>
        Allocator(const Allocator<U>&) noexcept {}

        T* allocate(std::size_t n) { return static_cast<T*>(Open()->Allocate(n * sizeof(T), alignof(T))); }
        void deallocate(T*, std::size_t) noexcept {}
        template <typename U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
    };

private:
    struct Chunk {
        Chunk* Next;
        std::size_t Size;
    };
    static constexpr std::size_t FIRST_CHUNK = 1024;

    Chunk* _chunks = nullptr;  // the newest first
    std::byte* _next = nullptr;
};

}  // namespace BehaviourTree
