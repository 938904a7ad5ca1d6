/*
 * Hands out memory for a tree's nodes by moving a pointer through chunks. While a Scope lives,
 * Open returns its block to code on the same thread, such as Node's operator new. Single pieces
 * are not given back: the destructor frees whole chunks and runs no node's destructor.
 */
#include "Utilities/BehaviourTree/NodeBlock.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace BehaviourTree {
namespace {

thread_local NodeBlock* open = nullptr;

std::byte* AlignUp(std::byte* pointer, std::size_t alignment) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    // Rounds up: 13 at alignment 8 gives 20 / 8 * 8 = 16, while 16 stays 16.
    return reinterpret_cast<std::byte*>((address + alignment - 1) / alignment * alignment);
}

}  // namespace

NodeBlock::~NodeBlock() {
    while (Chunk* chunk = _chunks) {
        _chunks = chunk->Next;
        ::operator delete(chunk);
    }
}

NodeBlock* NodeBlock::Open() { return open; }

void* NodeBlock::Allocate(std::size_t size, std::size_t alignment) {
    std::byte* block = _next ? AlignUp(_next, alignment) : nullptr;
    // Only the newest chunk is carved, so what is left of an older one stays unused.
    if (!block || block + size > reinterpret_cast<std::byte*>(_chunks) + _chunks->Size) {
        // Chunks come from the program's new: inside an instance, from the instance's arena.
        const std::size_t chunkSize = std::max(FIRST_CHUNK, sizeof(Chunk) + alignment + size);
        auto* chunk = static_cast<Chunk*>(::operator new(chunkSize));
        *chunk = {_chunks, chunkSize};
        _chunks = chunk;
        block = AlignUp(reinterpret_cast<std::byte*>(chunk + 1), alignment);
    }
    _next = block + size;
    return block;
}

bool NodeBlock::Contains(const void* pointer) const {
    const auto* bytes = static_cast<const std::byte*>(pointer);
    for (const Chunk* chunk = _chunks; chunk; chunk = chunk->Next)
        if (bytes >= reinterpret_cast<const std::byte*>(chunk) &&
            bytes < reinterpret_cast<const std::byte*>(chunk) + chunk->Size)
            return true;
    return false;
}

NodeBlock::Scope::Scope(NodeBlock& block) : _previous(open) { open = &block; }

// Putting the previous block back lets scopes nest.
NodeBlock::Scope::~Scope() { open = _previous; }

}  // namespace BehaviourTree
