/*
 * Checks where the memory of an instantiated template comes from and when it goes back.
 * Instantiate builds the recipe's objects in an arena of their own; Destroy followed by a Tick
 * lets them go, and the arena lasts until the last object in it is gone. The fixture supplies the
 * engine, a container to hang instances under and the recipe, while the last test drives an Arena
 * directly. Addresses noted before a destruction are afterwards only compared or looked up; the
 * tests don't read through them.
 */
#include "engine/memory/Arena.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A component whose constructor and creation hook allocate, as a game's do.
class Holder : public Component {
public:
    // Makes two blocks, the vector and its 64 ints, and MemoryOf lists both.
    Holder() : Parts(std::make_unique<std::vector<int>>(64, 7)) {}
    std::unique_ptr<std::vector<int>> Parts;
    std::unique_ptr<std::string> MadeAtCreation;

protected:
    // Allocated here and not in the constructor, so it comes from the heap although the holder
    // lies in the arena.
    void Awake() override { MadeAtCreation = std::make_unique<std::string>(200, 'x'); }
};

class ArenaTest : public ::testing::Test {
protected:
    // Uses the engine, which is declared before the container and so is already built. The
    // container is made outside any instance and has no arena.
    ArenaTest() : container(engine.GetScene().CreateGameObject("Container").GetTransform()) {
        engine.GetScene().Load();
    }

    // A root with a holder and a child: the shape of the game's templates.
    Template recipe{"Thing", [](Scene& scene, Transform* parent) -> GameObject& {
                        GameObject& root = scene.CreateGameObject("Thing with a name too long to fit inline", parent);
                        root.AddComponent<Holder>();
                        scene.CreateGameObject("Part", &root.GetTransform());
                        return root;
                    }};

    // Collects the addresses of an instance's blocks, with the root first, which the tests rely on
    // when they take front(). The root must have a Holder and at least one child; neither is
    // checked.
    static std::vector<const void*> MemoryOf(GameObject& root) {
        auto& holder = *root.GetComponent<Holder>();
        GameObject& part = root.GetTransform().GetChild(0)->GetGameObject();
        return {
            &root, &root.GetTransform(), &holder, holder.Parts.get(), holder.Parts->data(), root.Components().data(),
            &part, &part.GetTransform()};
    }

    Engine engine;
    Transform& container;
};

TEST_F(ArenaTest, AnInstancesObjectsAndWhatTheyAllocateComeFromItsArena) {
    GameObject& root = Instantiate(recipe, &container);
    Arena* arena = root.GetArena();
    ASSERT_NE(arena, nullptr);
    for (const void* memory : MemoryOf(root)) EXPECT_TRUE(arena->Contains(memory));
    EXPECT_EQ(root.GetTransform().GetChild(0)->GetGameObject().GetArena(), arena);
    // A creation hook may hand what it allocates to others: the heap's, unless it asks.
    EXPECT_FALSE(Arena::IsArenaMemory(root.GetComponent<Holder>()->MadeAtCreation.get()));

    // What others own stays theirs: the container's list of children, the scene's lists.
    EXPECT_EQ(container.GetGameObject().GetArena(), nullptr);
    // This list gained an entry while the instance was being built. In the arena, it would be lost
    // to the container as soon as the instance went.
    EXPECT_FALSE(Arena::IsArenaMemory(container.Children().data()));
    EXPECT_FALSE(Arena::IsArenaMemory(engine.GetScene().Objects().data()));

    // A second instance has an arena of its own.
    GameObject& other = Instantiate(recipe, &container);
    // Separate arenas let one instance go without touching the other.
    EXPECT_NE(other.GetArena(), arena);
    EXPECT_FALSE(arena->Contains(&other));
}

TEST_F(ArenaTest, TheArenaGoesBackWithTheInstanceAndTheNextOneReusesIt) {
    GameObject& root = Instantiate(recipe, &container);
    Arena* arena = root.GetArena();
    const std::size_t used = arena->BytesInUse();
    EXPECT_EQ(arena->Holders(), 2);  // the root and its part
    const std::vector<const void*> memory = MemoryOf(root);

    engine.GetScene().Destroy(root);
    EXPECT_EQ(Arena::Of(memory.front()), arena) << "freed at the end of the frame";
    engine.Tick(DT);
    // A block whose arena has gone belongs to none, so the lookup gives null for the whole list.
    for (const void* block : memory) EXPECT_EQ(Arena::Of(block), nullptr);

    GameObject& next = Instantiate(recipe, &container);
    EXPECT_TRUE(next.GetArena()->Contains(memory.front())) << "its pages are handed out again";
    // The same recipe takes the same number of bytes, so nothing of the first instance is still
    // counted.
    EXPECT_EQ(next.GetArena()->BytesInUse(), used);
}

TEST_F(ArenaTest, APartMovedOutOfItsInstanceKeepsTheArenaUntilItGoesToo) {
    GameObject& root = Instantiate(recipe, &container);
    Arena* arena = root.GetArena();
    GameObject& part = root.GetTransform().GetChild(0)->GetGameObject();
    // Taken out from under the root, the part is not destroyed with it. Its address and its arena
    // stay the same.
    part.GetTransform().SetParent(&container);

    engine.GetScene().Destroy(root);
    engine.Tick(DT);
    EXPECT_EQ(Arena::Of(&part), arena);
    // The count fell from 2 to 1. The arena may still be asked because the part keeps it alive.
    EXPECT_EQ(arena->Holders(), 1);

    engine.GetScene().Destroy(part);
    engine.Tick(DT);
    // The last holder has gone and the arena with it, so only the static lookup is used here.
    EXPECT_EQ(Arena::Of(&part), nullptr);
}

TEST_F(ArenaTest, OutsideAnInstanceNothingComesFromAnArena) {
    GameObject& loose = engine.GetScene().CreateGameObject("Loose", &container);
    // The same component class as in the recipe: being built by Instantiate, and not the type,
    // decides where memory comes from.
    loose.AddComponent<Holder>();
    EXPECT_EQ(loose.GetArena(), nullptr);
    EXPECT_FALSE(Arena::IsArenaMemory(&loose));
    EXPECT_FALSE(Arena::IsArenaMemory(loose.GetComponent<Holder>()->Parts.get()));
}

TEST(ArenaBlocks, AFreedBlockServesTheNextRequestOfItsSizeAndLargeOnesAreTheHeaps) {
    Arena* arena = Arena::Create();
    ASSERT_NE(arena, nullptr);
    {
        // Allocations go to the arena while this object lives. It is declared first in the block,
        // so the pointers below are destroyed before it, and all of them before Release.
        const ArenaScope scope{arena};
        auto first = std::make_unique<std::array<char, 100>>();
        auto second = std::make_unique<std::array<char, 100>>();
        const void* freed = first.get();
        const std::size_t withBoth = arena->BytesInUse();
        first.reset();
        // Freeing one block lowers the count at once, without waiting for the arena to go.
        EXPECT_LT(arena->BytesInUse(), withBoth);
        auto third = std::make_unique<std::array<char, 100>>();
        EXPECT_EQ(third.get(), freed);
        EXPECT_EQ(arena->BytesInUse(), withBoth);
        // Larger than a page: the heap's.
        auto large = std::make_unique<std::vector<char>>(std::size_t{1} << 16);
        // The vector object itself is small and lies in the arena; only its 65536 chars are the
        // heap's.
        EXPECT_TRUE(arena->Contains(large.get()));
        EXPECT_FALSE(Arena::IsArenaMemory(large->data()));
    }
    arena->Release();
}

}  // namespace
