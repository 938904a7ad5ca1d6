/*
 * Checks that draw actions added through static calls are run by the managers present in a scene.
 * Tests add actions that note a name in the journal, then Draw runs one pass and returns what was
 * noted. The list belongs to the class, not to an instance, so it exists before any manager does
 * and is shared by all of them.
 */
#include "Manager/GizmosManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/presentation/Gizmos.h"

namespace {

using Journal = std::vector<std::string>;

class GizmosManagerTest : public ::testing::Test {
protected:
    // The list is static: start every test from an empty one, also in a shared process.
    void SetUp() override { GizmosManager::ClearGizmos(); }

    // The action keeps a pointer to this fixture and stays in the static list after the test, so
    // the clearing in SetUp must come before the next test draws.
    void AddNoting(const std::string& name) {
        GizmosManager::AddDrawAction([this, name] { journal.push_back(name); });
    }

    GizmosManager& AddManager(const std::string& name) {
        return scene.CreateGameObject(name).AddComponent<GizmosManager>();
    }

    Journal Draw() {
        journal.clear();
        engine::Gizmos::DrawScene(scene);
        return journal;
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    Journal journal;
};

}  // namespace

TEST_F(GizmosManagerTest, EveryPassRunsTheWholeListInOrder) {
    AddManager("Gizmos");
    scene.Load();
    AddNoting("a");
    AddNoting("b");
    EXPECT_EQ(Draw(), (Journal{"a", "b"}));

    AddNoting("c");
    EXPECT_EQ(Draw(), (Journal{"a", "b", "c"}));
}

TEST_F(GizmosManagerTest, ActionsAddedBeforeAnyManagerExistsAreKept) {
    AddNoting("early");
    AddManager("Gizmos");
    scene.Load();
    EXPECT_EQ(Draw(), (Journal{"early"}));
}

TEST_F(GizmosManagerTest, DisablingTheManagerEmptiesTheList) {
    auto& manager = AddManager("Gizmos");
    scene.Load();
    AddNoting("a");
    AddNoting("b");

    // Switching the manager back on doesn't bring the old actions back.
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    EXPECT_EQ(Draw(), Journal{});

    AddNoting("c");
    EXPECT_EQ(Draw(), (Journal{"c"}));
}

TEST_F(GizmosManagerTest, DestroyingTheManagersObjectEmptiesTheList) {
    auto& first = AddManager("First");
    AddManager("Second");
    scene.Load();
    AddNoting("a");

    // The second manager still takes part in the pass but finds the shared list empty.
    scene.Destroy(first.GetGameObject());
    EXPECT_EQ(Draw(), Journal{});
}

TEST_F(GizmosManagerTest, TwoManagersShareOneList) {
    auto& first = AddManager("First");
    AddManager("Second");
    scene.Load();
    AddNoting("a");
    AddNoting("b");
    // Each manager runs the whole list, so two actions and two managers give four entries.
    EXPECT_EQ(Draw(), (Journal{"a", "b", "a", "b"}));

    first.SetEnabled(false);
    EXPECT_EQ(Draw(), Journal{});
}

TEST_F(GizmosManagerTest, ActionThatThrowsEndsThePass) {
    AddManager("Gizmos");
    scene.Load();
    AddNoting("a");
    GizmosManager::AddDrawAction([] { throw std::runtime_error("draw failed"); });
    AddNoting("b");

    // The exception is caught and logged, and "b", which comes after it, is not run.
    EXPECT_EQ(Draw(), (Journal{"a"}));
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), (std::vector<std::string>{"draw failed"}));
}
