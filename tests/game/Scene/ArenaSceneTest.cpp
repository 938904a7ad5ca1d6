#include <gtest/gtest.h>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "engine/ui/EventSystem.h"
#include "support/TestWorld.h"

namespace {

// The whole chain a player's thumb goes through: pointer events on the stick, the stick's
// control, the movement action, the movement controller, the agent.
TEST(ArenaScene, TheOnScreenStickSteersThePlayer) {
    TestWorld world;
    world.Load();
    world.Tick();
    world.PressPanel();
    world.RunFor(0.5f);
    auto* player = world.Scene().FindObjectOfType<PlayerSystem>();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 start = player->Position();

    const engine::Vector2 stick{250.0f, 550.0f};  // where the scene lays the stick out
    auto& events = engine::EventSystem::Current();
    events.PointerDown(stick);
    events.PointerMove(stick + engine::Vector2{100.0f, 0.0f});  // full right
    world.RunFor(1.0f);
    const engine::Vector3 moved = player->Position() - start;
    EXPECT_GT(moved.x, 2.0f);
    EXPECT_NEAR(moved.z, 0.0f, 0.5f);

    events.PointerUp(stick + engine::Vector2{100.0f, 0.0f});
    world.RunFor(0.5f);
    const engine::Vector3 stopped = player->Position();
    world.RunFor(0.5f);
    EXPECT_NEAR(engine::Math::Distance(player->Position(), stopped), 0.0f, 0.05f);
}

}  // namespace
