/*
 * Checks the list of enabled components that each roster type keeps, through the scene operations
 * that enable and disable them. Components are added first, enlist when the scene loads or their
 * object becomes active, and leave when disabled, deactivated or destroyed. The list is reached
 * through the type and not the scene, so tests in one process share it, and expecting it empty
 * relies on earlier engines having cleared it.
 */
#include "engine/core/Roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/memory/Arena.h"

using namespace engine;

namespace {

class Marker final : public Roster<Marker> {};
class OtherMarker final : public Roster<OtherMarker> {};

using Markers = std::vector<Marker*>;

class RosterTest : public ::testing::Test {
protected:
    Marker& Add(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).AddComponent<Marker>();
    }

    Engine engine;
    // Bound to the engine above, which must be declared first.
    Scene& scene = engine.GetScene();
};

TEST_F(RosterTest, MembersAreTheEnabledOfTheirTypeInTheOrderTheyEnabled) {
    Marker& a = Add("A");
    Marker& b = Add("B");
    Marker& c = Add("C");
    // Sits on the same object as a Marker, yet is counted only in the list of its own type.
    scene.Find("B")->AddComponent<OtherMarker>();
    EXPECT_TRUE(Marker::Members().empty()) << "nothing enables before the scene loads";
    scene.Load();
    EXPECT_EQ(Marker::Members(), (Markers{&a, &b, &c}));
    EXPECT_EQ(OtherMarker::Members().size(), 1u);

    b.SetEnabled(false);
    EXPECT_EQ(Marker::Members(), (Markers{&a, &c}));
    b.SetEnabled(true);
    EXPECT_EQ(Marker::Members(), (Markers{&a, &c, &b})) << "enabled again, it comes last";
    // The component's own enabled flag stays on; losing its active object is enough to take it off
    // the list.
    c.GetGameObject().SetActive(false);
    EXPECT_EQ(Marker::Members(), (Markers{&a, &b}));
}

TEST_F(RosterTest, ActivatingAParentEnlistsItsActiveDescendantsInHierarchyOrder) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.SetActive(false);
    Marker& child = Add("Child", &parent.GetTransform());
    Marker& grandchild = Add("Grandchild", &child.GetTransform());
    Marker& switchedOff = Add("Switched off", &parent.GetTransform());
    switchedOff.SetEnabled(false);
    scene.Load();
    EXPECT_TRUE(Marker::Members().empty());
    parent.SetActive(true);
    // The third marker's object is active too, but the component itself was disabled.
    EXPECT_EQ(Marker::Members(), (Markers{&child, &grandchild}));
}

TEST_F(RosterTest, DestroyedMembersLeaveAtOnceAndATornDownSceneLeavesNone) {
    Marker& kept = Add("Kept");
    Marker& doomed = Add("Doomed");
    Add("Doomed child", &doomed.GetTransform());
    Marker& disabled = Add("Disabled");
    disabled.SetEnabled(false);
    scene.Load();
    scene.Destroy(doomed.GetGameObject());
    EXPECT_EQ(Marker::Members(), (Markers{&kept})) << "destroying deactivates at once, with the children";
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(Marker::Members(), (Markers{&kept}));
    scene.Unload();
    EXPECT_TRUE(Marker::Members().empty());
}

TEST_F(RosterTest, TheListGrowsOutsideTheArenaOfTheInstanceThatEnablesMembers) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.SetActive(false);
    // More than the room the list starts with, so that it grows while the arena is current.
    for (int i = 0; i < 600; ++i) Add("Marker", &parent.GetTransform());
    scene.Load();
    Arena* arena = Arena::Create();
    ASSERT_NE(arena, nullptr);
    {
        // All 600 members enlist while the arena is current. The list outlives the arena, so
        // storage taken from it would dangle after the release.
        const ArenaScope scope{arena};
        parent.SetActive(true);
    }
    EXPECT_EQ(Marker::Members().size(), 600u);
    EXPECT_FALSE(Arena::IsArenaMemory(Marker::Members().data()));
    arena->Release();
}

}  // namespace
