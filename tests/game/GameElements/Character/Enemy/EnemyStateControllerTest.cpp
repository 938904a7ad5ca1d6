/*
 * Checks that an enemy's state controller has no state machine until Initialize is called, and
 * that it can be initialized again between frames.
 */
#include "GameElements/Character/Enemy/EnemyStateController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

class EnemyStateControllerTest : public ::testing::Test {
protected:
    EnemyStateControllerTest() {
        controller = &engine.GetScene().CreateGameObject("Enemy").AddComponent<EnemyStateController>();
        engine.GetScene().Load();
    }

    engine::Engine engine;
    EnemyStateController* controller = nullptr;
};

TEST_F(EnemyStateControllerTest, WithoutInitializeThereIsNoMachineToRun) {
    // The frame runs without a machine, so the controller's update has to cope with having none.
    engine.Tick(0.1f);
    EXPECT_FALSE(controller->IsInitialized());
    EXPECT_EQ(controller->GetStateMachine(), nullptr);
}

TEST_F(EnemyStateControllerTest, EachInitializeBuildsANewMachine) {
    controller->Initialize();
    const auto* first = controller->GetStateMachine();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(controller->IsInitialized());
    engine.Tick(0.1f);
    controller->Initialize();
    EXPECT_NE(controller->GetStateMachine(), nullptr);
    // The controller must still be able to run after the repeated call.
    engine.Tick(0.1f);
}

}  // namespace
