/*
 * Checks a singleton component whose per-type slot is read through Instance(). The slot is filled
 * either when a component is created or by a search of the scene when Instance() finds it empty. A
 * component created while another one holds the slot destroys its whole game object. Most tests
 * lay out objects first and then call Load, which creates the components.
 */
#include "Utilities/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

// Each class passes itself as the template argument, which gives it a slot separate from the
// other's.
class Announcer : public Singleton<Announcer> {};
class Mixer : public Singleton<Mixer> {};

// Counts the calls the engine makes on a neighbour of the singleton.
class Neighbour : public engine::Component {
public:
    int Enabled = 0;
    int Disabled = 0;

protected:
    void OnEnable() override { ++Enabled; }
    void OnDisable() override { ++Disabled; }
};

// The engine is declared first because the scene reference is bound from it.
class SingletonTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
};

}  // namespace

TEST_F(SingletonTest, DuplicateDestroysItsWholeObjectAndTheFirstStays) {
    auto& firstObject = scene.CreateGameObject("First");
    auto& first = firstObject.AddComponent<Announcer>();
    auto& duplicateObject = scene.CreateGameObject("Duplicate");
    duplicateObject.AddComponent<Announcer>();
    // Added after the duplicate singleton, so the object is already destroyed when this
    // component's turn comes and OnEnable does not run.
    auto& neighbour = duplicateObject.AddComponent<Neighbour>();
    scene.Load();

    EXPECT_TRUE(duplicateObject.IsDestroyed());
    EXPECT_EQ(neighbour.Enabled, 0);
    EXPECT_FALSE(firstObject.IsDestroyed());
    EXPECT_EQ(Announcer::Instance(), &first);

    // The destroyed mark is checked right after Load, but the lookup by name only once a tick has
    // passed.
    engine.Tick(1.0f / 60);
    EXPECT_EQ(scene.Find("Duplicate"), nullptr);
    EXPECT_EQ(Announcer::Instance(), &first);
}

TEST_F(SingletonTest, DuplicateAddedLaterDestroysItsObjectAtOnce) {
    auto& first = scene.CreateGameObject("First").AddComponent<Announcer>();
    scene.Load();
    engine.Tick(1.0f / 60);

    // Built as a template instance is: the batch's end creates and enables it.
    scene.BeginBatch();
    auto& lateObject = scene.CreateGameObject("Late");
    // Added before the singleton this time, so it is enabled first and then disabled when the
    // duplicate destroys the object: one call of each.
    auto& neighbour = lateObject.AddComponent<Neighbour>();
    lateObject.AddComponent<Announcer>();
    scene.EndBatch(&lateObject);
    EXPECT_TRUE(lateObject.IsDestroyed());
    EXPECT_EQ(neighbour.Enabled, 1);
    EXPECT_EQ(neighbour.Disabled, 1);
    EXPECT_EQ(Announcer::Instance(), &first);
}

TEST_F(SingletonTest, EachTypeHasItsOwnSlot) {
    auto& announcer = scene.CreateGameObject("Announcer").AddComponent<Announcer>();
    auto& mixerObject = scene.CreateGameObject("Mixer");
    auto& mixer = mixerObject.AddComponent<Mixer>();
    scene.Load();

    // A Mixer created while an Announcer exists is not a duplicate, since the slots are separate.
    EXPECT_FALSE(mixerObject.IsDestroyed());
    EXPECT_EQ(Announcer::Instance(), &announcer);
    EXPECT_EQ(Mixer::Instance(), &mixer);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedInstanceSearchesAgain) {
    auto& firstObject = scene.CreateGameObject("First");
    firstObject.AddComponent<Announcer>();
    auto& spareObject = scene.CreateGameObject("Spare");
    auto& spare = spareObject.AddComponent<Announcer>();
    spareObject.SetActive(false);  // not created yet: nothing has rejected it
    scene.Load();

    // Destroying the holder gives up the slot at once, without waiting for a tick, so the next
    // read has to search.
    scene.Destroy(firstObject);
    EXPECT_EQ(Announcer::Instance(), nullptr);  // the inactive spare is not found

    engine.Tick(1.0f / 60);
    spareObject.SetActive(true);  // its creation finds the slot empty and adopts it
    EXPECT_FALSE(spareObject.IsDestroyed());
    EXPECT_EQ(Announcer::Instance(), &spare);

    scene.Destroy(spareObject);
    EXPECT_EQ(Announcer::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceReadBeforeCreationFindsTheComponentWhichThenKeepsItself) {
    auto& object = scene.CreateGameObject("Announcer");
    auto& announcer = object.AddComponent<Announcer>();

    // Nothing is created yet, so this read fills the slot by searching. When Load then creates the
    // component, it finds itself in the slot and must not treat that as a duplicate.
    EXPECT_EQ(Announcer::Instance(), &announcer);
    scene.Load();
    EXPECT_FALSE(object.IsDestroyed());
    EXPECT_EQ(Announcer::Instance(), &announcer);
}

TEST_F(SingletonTest, InstanceFoundBySearchIsKeptAgainstALaterCreatedOne) {
    auto& found = scene.CreateGameObject("Found").AddComponent<Announcer>();
    auto& otherObject = scene.CreateGameObject("Other");
    otherObject.AddComponent<Announcer>();

    // The search settles which component wins before either is created, so Load rejects the other
    // one.
    EXPECT_EQ(Announcer::Instance(), &found);
    scene.Load();
    EXPECT_TRUE(otherObject.IsDestroyed());
    EXPECT_EQ(Announcer::Instance(), &found);
}

TEST_F(SingletonTest, InstanceWithoutAnyComponentIsNone) {
    scene.Load();
    EXPECT_EQ(Announcer::Instance(), nullptr);
}

// With no engine there is no scene to search, and the call must return null rather than fail.
TEST(SingletonWithoutEngine, InstanceIsNone) { EXPECT_EQ(Mixer::Instance(), nullptr); }
