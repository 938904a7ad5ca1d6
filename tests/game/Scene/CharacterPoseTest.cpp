#include <gtest/gtest.h>

#include <string>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/ServiceLocator.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/ShapeRenderer.h"
#include "support/TestWorld.h"

namespace {

// The player of the shipped scene falls at its death, its weapon with it, and stands again
// when the next level begins.
TEST(CharacterPose, ThePlayerLiesDownAtItsDeathAndStandsUpAtTheNextLevel) {
    TestWorld world{WorldData::Shipped};
    world.Load();
    world.Tick();
    world.PressPanel();
    world.RunFor(1.0f);
    PlayerSystem& player = *ServiceLocator::Resolve<PlayerSystem>();
    const engine::GameObject& root = player.GetGameObject();
    const auto state = [&] { return root.GetComponent<engine::Animator>()->CurrentStateInfo().State->Name; };
    const auto height = [](const engine::GameObject& object) { return object.GetComponent<engine::ShapeRenderer>()->Placement()[3].y; };
    const engine::GameObject& weapon = *world.Scene().Find("Weapon");
    const float standing = height(root);
    const float held = height(weapon);
    EXPECT_EQ(state(), "Locomotion");

    player.TakeDamage(1000000, engine::Vectors::Forward);
    EXPECT_EQ(state(), "Death");
    world.RunFor(0.95f);  // the clip's end, before the Dead panel
    EXPECT_LT(height(root), 0.5f * standing);
    EXPECT_LT(height(weapon), 0.5f * held);

    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 5.0f));
    world.PressPanel();
    ASSERT_TRUE(world.RunUntil([&] { return player.IsAlive(); }, 5.0f));
    EXPECT_EQ(state(), "Locomotion");
    EXPECT_FLOAT_EQ(height(root), standing);
    EXPECT_FLOAT_EQ(height(weapon), held);
}

}  // namespace
