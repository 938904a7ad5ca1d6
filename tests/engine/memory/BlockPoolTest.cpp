/*
 * Checks that BlockPool hands freed blocks out again by size class, keeps live blocks apart and
 * aligned, and serves memory that depends on neither the current arena nor the thread. The pool's
 * functions are static, so the tests share one pool and give back what they take. Free is told the
 * size by its caller, which must match the request. Reuse is seen by comparing addresses.
 */
#include "engine/memory/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/memory/Arena.h"

using namespace engine;

namespace {

TEST(BlockPoolTest, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    struct Case {
        std::size_t Freed;
        std::size_t Next;
        bool SameBlock;
    };
    // Sizes 65 to 128 share a class, so a freed 100 serves both 128 and 65. The pairs 64 then 65
    // and 1024 then 2048 cross a class limit and must get another block.
    const Case cases[] = {
        {100, 128, true}, {100, 65, true}, {1, 64, true}, {64, 65, false}, {2048, 1025, true}, {1024, 2048, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Freed << " then " << c.Next);
        void* freed = BlockPool::Allocate(c.Freed);
        BlockPool::Free(freed, c.Freed);
        void* next = BlockPool::Allocate(c.Next);
        EXPECT_EQ(next == freed, c.SameBlock);
        // Freed with the size of the latest request, even when the block first served another.
        BlockPool::Free(next, c.Next);
    }
    BlockPool::Free(nullptr, 64);  // does nothing, as delete of a null pointer
}

TEST(BlockPoolTest, BlocksOfSeveralChunksNeitherOverlapNorLoseAlignmentAndComeBackAsTheyWere) {
    // More than the first chunks of the class hold, so that the pool grows on the way.
    constexpr std::size_t SIZE = 96;
    constexpr std::size_t COUNT = 1000;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < COUNT; ++i) {
        auto* block = static_cast<unsigned char*>(BlockPool::Allocate(SIZE));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // Values 0 to 250 fit in a byte, and blocks share one only when a multiple of 251 apart,
        // so neighbours that overlap would show.
        std::memset(block, static_cast<int>(i % 251), SIZE);
        blocks.push_back(block);
    }
    // Read back only after all blocks are filled, so that a late write into an early block is
    // caught.
    for (std::size_t i = 0; i < COUNT; ++i)
        for (std::size_t byte = 0; byte < SIZE; ++byte)
            ASSERT_EQ(blocks[i][byte], i % 251) << "block " << i << " was overwritten";

    // Sets, because the order in which blocks come back does not matter.
    const std::set<unsigned char*> first(blocks.begin(), blocks.end());
    for (unsigned char* block : blocks) BlockPool::Free(block, SIZE);
    // As many again at once: the same memory, nothing new.
    std::set<unsigned char*> second;
    for (std::size_t i = 0; i < COUNT; ++i) second.insert(static_cast<unsigned char*>(BlockPool::Allocate(SIZE)));
    EXPECT_EQ(second, first);
    for (unsigned char* block : second) BlockPool::Free(block, SIZE);
}

TEST(BlockPoolTest, ServesSharedMemoryWhileAnInstancesArenaIsCurrent) {
    Arena* arena = Arena::Create();
    ASSERT_NE(arena, nullptr);
    void* small = nullptr;
    void* large = nullptr;
    {
        const ArenaScope scope{arena};
        small = BlockPool::Allocate(200);
        // One byte more than the largest pooled block, to cover requests beyond the size classes
        // as well.
        large = BlockPool::Allocate(BlockPool::LARGEST_BLOCK + 1);
    }
    // What the pool serves outlives the instance that asked for it.
    EXPECT_FALSE(Arena::IsArenaMemory(small));
    EXPECT_FALSE(arena->Contains(large));
    // Freed after the scope has ended: the block does not need the arena it was requested under.
    BlockPool::Free(small, 200);
    BlockPool::Free(large, BlockPool::LARGEST_BLOCK + 1);
    arena->Release();
}

TEST(BlockPoolTest, ABlockFreedOnAnotherThreadIsHandedOutAgain) {
    void* block = BlockPool::Allocate(300);
    // Joined at once, so the free is complete before this thread asks again.
    std::thread{[block] { BlockPool::Free(block, 300); }}.join();
    void* again = BlockPool::Allocate(300);
    EXPECT_EQ(again, block);
    BlockPool::Free(again, 300);
}

TEST(BlockPoolTest, SharedStatesMadeWithItsAllocatorReuseTheMemoryOfThoseLetGo) {
    struct State {
        bool Done = false;
        void* Waiter = nullptr;
    };
    // allocate_shared puts the state and its counts in one block, so dropping the only owner gives
    // all of it back.
    auto first = std::allocate_shared<State>(BlockAllocator<State>{});
    const State* at = first.get();
    first.reset();
    const auto second = std::allocate_shared<State>(BlockAllocator<State>{});
    EXPECT_EQ(second.get(), at);
    // The reused memory holds a newly constructed State with its default values.
    EXPECT_FALSE(second->Done);
}

}  // namespace
