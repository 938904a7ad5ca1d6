#include <gtest/gtest.h>

#include "Scene/ArenaScene.h"
#include "engine/math/Random.h"
#include "support/TestFolder.h"

namespace {

// Every test starts from the state of a fresh process, so the whole binary runs in one: the
// random stream starts from its default seed, and what a test registered or subscribed is
// forgotten, and its files removed, when it ends.
class TestCleanup final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Random::SetSeed(engine::Random::DEFAULT_SEED); }
    // Called once the test's fixture is destroyed, so no engine of the test still runs.
    void OnTestEnd(const ::testing::TestInfo&) override {
        ArenaScene::Reset();
        RemoveTestFolder();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestCleanup);
    return RUN_ALL_TESTS();
}
