#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Notes, as its task ends, whether an exception was on its way out then.
struct EndNote {
    std::vector<int>& Ends;
    ~EndNote() { Ends.push_back(std::uncaught_exceptions()); }
};

class CancelledWaitTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(DT);
    }

    // Starts a task under a new source, cancels the source and lets the task end. Each test
    // has tasks of its own: what a place in the source has shown is kept for the process.
    template <typename Start>
    void CancelOne(Start&& start) {
        CancellationTokenSource cts;
        start(cts.Token());
        Frames(2);
        cts.Cancel();
        Frames(2);
    }

    std::vector<int> ends;
    std::vector<std::string> journal;
    LogCapture log;
    Engine engine;
};

FireAndForget WaitUncaught(std::vector<int>& ends, std::vector<std::string>& journal, CancellationToken token) {
    const EndNote note{ends};
    co_await Delay(1.0f, token);
    journal.push_back("after");
}

FireAndForget WaitUncaughtAgain(std::vector<int>& ends, CancellationToken token) {
    const EndNote note{ends};
    co_await Delay(1.0f, token);
}

FireAndForget WaitCaught(std::vector<std::string>& journal, CancellationToken token) {
    try {
        co_await Delay(1.0f, token);
        journal.push_back("after");
    } catch (const OperationCanceledException&) {
        journal.push_back("cancelled");
    }
}

FireAndForget MoveUncaught(Transform& transform, std::vector<int>& ends, CancellationToken token) {
    const EndNote note{ends};
    co_await Tween::Move(transform, {1.0f, 0.0f, 0.0f}, 1.0f, Ease::Linear, token);
}

// Where a cancellation has been seen to end a fire-and-forget task, later ones there end such a
// task by freeing its frame, with no exception thrown (and none allocated): the same silent end.
TEST_F(CancelledWaitTest, AfterTheFirstACancelledWaitEndsItsTaskWithoutAnException) {
    for (int i = 0; i < 3; ++i) CancelOne([&](CancellationToken token) { WaitUncaught(ends, journal, token); });
    EXPECT_EQ(ends, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(engine.GetScheduler().HasWaits());
}

TEST_F(CancelledWaitTest, AWaitWhoseTokenIsAlreadyCancelledEndsTheSameWay) {
    CancellationTokenSource cts;
    cts.Cancel();
    for (int i = 0; i < 3; ++i) CancelOne([&](CancellationToken) { WaitUncaughtAgain(ends, cts.Token()); });
    EXPECT_EQ(ends, (std::vector<int>{1, 0, 0}));
}

TEST_F(CancelledWaitTest, ATaskThatCatchesTheCancellationSeesItEveryTime) {
    for (int i = 0; i < 3; ++i) CancelOne([&](CancellationToken token) { WaitCaught(journal, token); });
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled", "cancelled", "cancelled"}));
}

TEST_F(CancelledWaitTest, ACancelledTweenEndsItsTaskWithoutAnExceptionAfterTheFirst) {
    Transform& mover = engine.GetScene().CreateGameObject("Mover").GetTransform();
    for (int i = 0; i < 3; ++i) CancelOne([&](CancellationToken token) { MoveUncaught(mover, ends, token); });
    EXPECT_EQ(ends, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(mover.Position(), (Vector3{1.0f, 0.0f, 0.0f})) << "a cancelled move is put at its end point";
    EXPECT_TRUE(log.Entries().empty());
}

// An awaited task passes the cancellation on to whoever awaits it, wherever it was learned.
TEST_F(CancelledWaitTest, ATaskOthersAwaitAlwaysEndsWithTheCancellation) {
    auto inner = [](CancellationToken token) -> Task<> { co_await Delay(1.0f, token); };
    auto outer = [&](CancellationToken token) -> FireAndForget {
        try {
            co_await inner(token);
            journal.push_back("after");
        } catch (const OperationCanceledException&) {
            journal.push_back("cancelled");
        }
    };
    for (int i = 0; i < 2; ++i) CancelOne(outer);
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled", "cancelled"}));
}

}  // namespace
