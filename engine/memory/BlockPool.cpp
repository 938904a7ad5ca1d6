#include "engine/memory/BlockPool.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include "engine/memory/Arena.h"
#include "engine/memory/Poisoning.h"

namespace engine {
namespace {

constexpr std::size_t SMALLEST_BLOCK = 64;
constexpr std::size_t CLASS_COUNT = 6;  // 64 .. 2048 bytes, doubling
constexpr std::size_t BLOCKS_PER_CHUNK = 32;
// And a class's chunks hold at least this much: the bullets of a light fight, each with its
// wait and its source, fit in the first one, rather than meeting a new most while it plays.
constexpr std::size_t CHUNK_BYTES = 16384;

struct FreeBlock {
    FreeBlock* Next;
};

// The free lists. Tasks run on the main thread, but a block may be freed wherever its last
// owner lets go of it, so the lists are locked.
struct Lists {
    std::mutex Mutex;
    std::array<FreeBlock*, CLASS_COUNT> Heads{};
    std::array<std::size_t, CLASS_COUNT> Blocks{};  // made so far, per class
    // Every chunk, so that the memory stays reachable, free blocks included, until the end.
    std::vector<std::byte*> Chunks;
};

// Never destroyed: frames may still be freed while statics are torn down.
Lists& FreeLists() {
    static Lists* lists = new Lists;
    return *lists;
}

std::size_t ClassOf(std::size_t size) {
    std::size_t index = 0;
    for (std::size_t block = SMALLEST_BLOCK; block < size; block *= 2) ++index;
    return index;
}

std::size_t BlockSize(std::size_t index) { return SMALLEST_BLOCK << index; }

// Adds a chunk of blocks of one class to its list; the lists' lock is held.
void Grow(Lists& lists, std::size_t index, std::size_t blocks) {
    const std::size_t size = BlockSize(index);
    auto* chunk = static_cast<std::byte*>(::operator new(size * blocks));
    lists.Chunks.push_back(chunk);
    lists.Blocks[index] += blocks;
    for (std::size_t i = 0; i < blocks; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size);
        block->Next = lists.Heads[index];
        lists.Heads[index] = block;
        ARENA_POISON(block, size);
    }
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    // Tasks and sources outlive the instance that starts them.
    const ArenaScope shared{nullptr};
    if (size > LARGEST_BLOCK) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    Lists& lists = FreeLists();
    std::lock_guard lock{lists.Mutex};
    // Each chunk doubles what the class has, so that play meets a new most only a few times.
    if (!lists.Heads[index])
        Grow(lists, index, std::max({BLOCKS_PER_CHUNK, CHUNK_BYTES / BlockSize(index), lists.Blocks[index]}));
    FreeBlock* block = lists.Heads[index];
    ARENA_UNPOISON(block, BlockSize(index));
    lists.Heads[index] = block->Next;
    return block;
}

void BlockPool::Free(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
    if (size > LARGEST_BLOCK) {
        ::operator delete(pointer);
        return;
    }
    const std::size_t index = ClassOf(size);
    Lists& lists = FreeLists();
    std::lock_guard lock{lists.Mutex};
    auto* block = static_cast<FreeBlock*>(pointer);
    block->Next = lists.Heads[index];
    lists.Heads[index] = block;
    ARENA_POISON(block, BlockSize(index));
}

}  // namespace engine
