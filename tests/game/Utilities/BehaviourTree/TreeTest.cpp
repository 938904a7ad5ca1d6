/*
 * Drives small trees by hand to check when the root is built, how often it is evaluated, how an
 * exception from a node travels and what becomes of pending waits when the tree is stopped. The
 * tree classes supply their root in SetupTree, and the scripted and waiting nodes write to a
 * journal owned by the test. Waits need engine ticks to end, so those tests mix Update, Stop and
 * RunFor before they read the journal.
 */
#include "Utilities/BehaviourTree/Tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Utilities/BehaviourTree/Sequence.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/Utilities/BehaviourTree/ScriptedNode.h"

using BehaviourTree::NodeState;
using Journal = std::vector<std::string>;

namespace {

// A tree over one scripted leaf; builds it only when asked to.
class ScriptedTree : public BehaviourTree::Tree {
public:
    // A base constructor could not reach this class's SetupTree, so Initialize is called from this
    // body, when _journal and SetupCalls are already set.
    ScriptedTree(Journal& journal, bool initialize) : _journal(journal) {
        if (initialize) Initialize();
    }

    void Build() { Initialize(); }
    int SetupCalls = 0;

protected:
    std::unique_ptr<BehaviourTree::Node> SetupTree() override {
        ++SetupCalls;
        return std::make_unique<test::ScriptedNode>("root", NodeState::FAILURE, _journal);
    }

private:
    Journal& _journal;
};

}  // namespace

TEST(Tree, UpdateBeforeInitializeDoesNothing) {
    Journal journal;
    ScriptedTree tree{journal, false};
    tree.Update();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tree.SetupCalls, 0);

    tree.Build();
    tree.Update();
    EXPECT_EQ(journal, (Journal{"root"}));
}

TEST(Tree, BuildsTheRootOnceAndEvaluatesItOnEveryUpdate) {
    Journal journal;
    ScriptedTree tree{journal, true};
    tree.Update();
    tree.Update();
    tree.Update();
    EXPECT_EQ(tree.SetupCalls, 1);
    EXPECT_EQ(journal, (Journal{"root", "root", "root"}));
}

namespace {

class Failing : public BehaviourTree::Node {
public:
    NodeState Evaluate() override { throw std::runtime_error("task failed"); }
};

class FailingTree : public BehaviourTree::Tree {
public:
    FailingTree() { Initialize(); }

protected:
    std::unique_ptr<BehaviourTree::Node> SetupTree() override {
        // The throwing leaf sits under a Sequence, so the exception has to cross a composite as
        // well as the tree.
        return std::make_unique<BehaviourTree::Sequence>(BehaviourTree::MakeNodeList(std::make_unique<Failing>()));
    }
};

}  // namespace

TEST(Tree, ErrorOfANodePassesUpThroughUpdate) {
    FailingTree tree;
    EXPECT_THROW(tree.Update(), std::runtime_error);
}

namespace {

// Starts a one-second wait on the source it was given at every evaluation; the work after
// the wait is noted in the journal.
class WaitingNode : public BehaviourTree::Node {
public:
    WaitingNode(std::optional<engine::CancellationTokenSource> source, Journal& journal)
        : Node(std::move(source)), _journal(journal) {}

    NodeState Evaluate() override {
        Wait(++_started);
        return NodeState::SUCCESS;
    }

private:
    // `run` is passed by value and so survives the wait in the coroutine's frame. The journal is
    // reached through the node, which must therefore outlive its waits.
    engine::FireAndForget Wait(int run) {
        co_await engine::Delay(1.0f, _cancellationTokenSource->Token());
        _journal.push_back("work " + std::to_string(run));
    }

    Journal& _journal;
    int _started = 0;
};

class WaitingTree : public BehaviourTree::Tree {
public:
    explicit WaitingTree(Journal& journal) : _journal(journal) { Initialize(); }

    // Swaps the tree's own member only; the node got its copy when SetupTree ran.
    void Renew() { _taskCancellationTokenSource = engine::CancellationTokenSource{}; }

protected:
    std::unique_ptr<BehaviourTree::Node> SetupTree() override {
        return std::make_unique<WaitingNode>(_taskCancellationTokenSource, _journal);
    }

private:
    Journal& _journal;
};

class TreeWaitsTest : public ::testing::Test {
protected:
    void RunFor(float seconds) {
        // The added half makes the cast round to whole frames: 1.5 seconds give 90.5 and so 90
        // ticks.
        for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) engine.Tick(1.0f / 60);
    }

    // The order matters: the tree comes last, so it is destroyed before the journal it refers to
    // and before the engine.
    engine::LogCapture log;
    engine::Engine engine;
    Journal journal;
    WaitingTree tree{journal};
};

}  // namespace

TEST_F(TreeWaitsTest, WaitsOnTheTreesSourceEndUnlessStopped) {
    tree.Update();
    RunFor(1.5f);
    EXPECT_EQ(journal, (Journal{"work 1"}));
}

TEST_F(TreeWaitsTest, StopCancelsPendingWaitsSilently) {
    tree.Update();
    RunFor(0.5f);
    tree.Stop();
    // Together with the first half second this passes the one-second wait, so an empty journal
    // means cancelled and not merely pending.
    RunFor(1.0f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TreeWaitsTest, WaitsStartedAfterStopAreCancelledUntilANewSourceIsMade) {
    tree.Stop();
    tree.Update();
    RunFor(1.5f);
    EXPECT_TRUE(journal.empty());

    tree.Stop();  // a second stop changes nothing
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TreeWaitsTest, ReplacingTheSourceLeavesNodesWithTheSourceTheyWereGiven) {
    tree.Renew();
    tree.Update();
    RunFor(1.5f);
    tree.Stop();  // cancels the new source, not the one the node holds
    tree.Update();
    RunFor(1.5f);
    EXPECT_EQ(journal, (Journal{"work 1", "work 2"}));
}
