/*
 * Drives moves of one Transform through a real Engine, frame by frame, and checks where the target
 * stands and how the awaiting coroutine ends. A typical test starts a coroutine that awaits
 * Tween::Move, ticks by a fixed step, then reads the journal, the position and the number of
 * running tweens. A wait either completes or throws OperationCanceledException, after a cancel, a
 * destroyed target or the engine's shutdown. Since ticks advance a move, the place of an assertion
 * between Frames calls states in which frame something has to happen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

// 1/60 has no exact float form, so sixty steps need not sum to exactly 1. A one-second move is
// still expected to end in frame 60, neither earlier nor later.
constexpr float DT = 1.0f / 60.0f;
const Vector3 FROM{1.0f, 0.0f, 2.0f};
const Vector3 TO{5.0f, 0.0f, -2.0f};

// Notes how the move's wait ended: "completed" or "cancelled".
FireAndForget MoveAndNote(Transform& transform, Vector3 to, float duration, Ease ease, CancellationToken token,
                          std::vector<std::string>& journal) {
    try {
        // The journal is held by reference across the suspension and written after it, so it has
        // to outlive the wait.
        co_await Tween::Move(transform, to, duration, ease, std::move(token));
        journal.push_back("completed");
    } catch (const OperationCanceledException&) {
        journal.push_back("cancelled");
    }
}

// A cancelled wait that nobody catches must end the task without a log line.
FireAndForget MoveUncaught(Transform& transform, Vector3 to, float duration, CancellationToken token,
                           std::vector<std::string>& journal) {
    // Without a try block the exception leaves the coroutine body here, and the line below is
    // skipped.
    co_await Tween::Move(transform, to, duration, Ease::Linear, std::move(token));
    journal.push_back("after");
}

// Gives each test a new engine with one object standing at FROM. The member order matters both for
// construction and for destruction.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : mover(engine->GetScene().CreateGameObject("Mover").GetTransform()) { mover.SetPosition(FROM); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(DT);
    }
    void ExpectAt(Vector3 expected, const std::string& what) {
        const Vector3 p = mover.Position();
        EXPECT_NEAR(p.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(p.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(p.z, expected.z, 1e-4f) << what;
    }
    TweenSystem& Tweens() { return engine->System<TweenSystem>(); }

    // Declared before engine, so it exists when the engine starts and can still be read after
    // engine.reset().
    LogCapture log;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    // Refers into the scene, so it must not be used after engine.reset() or once its object has
    // been destroyed.
    Transform& mover;
    // Destroyed before engine, as members go in reverse order. A wait still open at that point
    // would be ended by the engine's shutdown and write here, so the tests finish or cancel their
    // moves, or reset the engine themselves.
    std::vector<std::string> journal;
};

TEST_F(TweenTest, EndsExactlyAtItsDurationAtTheEndPoint) {
    struct Case {
        float Duration;
        float TimeScale;
        int Frames;
    };
    // At scale 0.5 a frame advances the move by 1/120 s, so one second takes 120 frames. A
    // duration of zero still takes one frame.
    for (const Case& c : {Case{1.0f, 1.0f, 60}, Case{0.5f, 1.0f, 30}, Case{1.0f, 0.5f, 120}, Case{0.0f, 1.0f, 1}}) {
        const std::string what = std::to_string(c.Duration) + " s at scale " + std::to_string(c.TimeScale);
        journal.clear();
        mover.SetPosition(FROM);
        engine->GetClock().SetTimeScale(c.TimeScale);
        MoveAndNote(mover, TO, c.Duration, Ease::Linear, {}, journal);
        // Stops one frame short of the end, which is no frame at all for the zero duration; the
        // wait must still be open.
        Frames(c.Frames - 1);
        EXPECT_TRUE(journal.empty()) << what;
        Frames(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"completed"})) << what;
        ExpectAt(TO, what);
        EXPECT_EQ(Tweens().RunningCount(), 0) << what;
    }
}

TEST_F(TweenTest, EasedPositionsAlongTheWay) {
    struct Case {
        Ease Curve;
        int Frames;  // of a one-second move at 60 frames per second
        float Fraction;
    };
    const Case cases[] = {
        {Ease::Linear, 15, 0.25f},        {Ease::Linear, 30, 0.5f},      {Ease::Linear, 45, 0.75f},
        {Ease::OutQuart, 15, 0.68359375f}, {Ease::OutQuart, 30, 0.9375f}, {Ease::OutQuart, 45, 0.99609375f},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(static_cast<int>(c.Curve)) + " after " + std::to_string(c.Frames) + " frames";
        journal.clear();
        mover.SetPosition(FROM);
        CancellationTokenSource source;
        MoveAndNote(mover, TO, 1.0f, c.Curve, source.Token(), journal);
        Frames(c.Frames);
        // OutQuart after 15 of 60 frames gives 0.68359375, so x is 1 + 4 * 0.68359375 = 3.734375
        // and z is 2 - 2.734375 = -0.734375.
        ExpectAt(FROM + (TO - FROM) * c.Fraction, what);
        // The move is unfinished here. Left running, it would go on moving the same target during
        // the next case.
        source.Cancel();
        Frames(1);
    }
}

TEST_F(TweenTest, StandsStillWhileGameTimeStandsStill) {
    MoveAndNote(mover, TO, 1.0f, Ease::Linear, {}, journal);
    Frames(30);
    engine->GetClock().SetTimeScale(0.0f);
    // Ten seconds' worth of ticks at scale 0 must add no progress, so the 30 frames before and the
    // 30 after the pause make up the 60 the move needs.
    Frames(600);
    ExpectAt(FROM + (TO - FROM) * 0.5f, "paused");
    EXPECT_TRUE(journal.empty());
    engine->GetClock().SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"completed"}));
}

TEST_F(TweenTest, CancellationCompletesAtTheEndPointAndEndsTheWaitAsCancelled) {
    CancellationTokenSource source;
    MoveAndNote(mover, TO, 1.0f, Ease::OutQuart, source.Token(), journal);
    Frames(10);
    // Cancel puts the target at its end point within the call but does not resume the coroutine;
    // that happens in the next tick, which is why the journal is still empty below.
    source.Cancel();
    ExpectAt(TO, "at the moment of the cancel");  // a move started from here begins at the end point
    EXPECT_TRUE(journal.empty());
    Frames(1);
    ExpectAt(TO, "after the cancel");
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled"}));
    EXPECT_EQ(Tweens().RunningCount(), 0);
}

TEST_F(TweenTest, AlreadyCancelledTokenCompletesAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    // With the token cancelled beforehand the await throws without a tick, unlike a cancel that
    // arrives during the move.
    MoveAndNote(mover, TO, 1.0f, Ease::OutQuart, source.Token(), journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled"}));
    ExpectAt(TO, "without a frame");
    EXPECT_EQ(Tweens().RunningCount(), 0);
}

TEST_F(TweenTest, CancelledWaitEndsTheTaskSilently) {
    CancellationTokenSource late;
    MoveUncaught(mover, TO, 1.0f, late.Token(), journal);
    Frames(5);
    late.Cancel();
    // The second move takes the other route, a token cancelled before the start. On neither route
    // may the coroutine get past its await or leave a log line.
    CancellationTokenSource early;
    early.Cancel();
    MoveUncaught(mover, TO, 1.0f, early.Token(), journal);
    Frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, NeverEndsInTheFrameItBegan) {
    // The second move begins inside the tween step that ends the first one.
    auto chain = [&]() -> FireAndForget {
        // The captures live in the closure and not in the coroutine, so chain has to stay a named
        // local until both moves have ended.
        co_await Tween::Move(mover, TO, 0.0f, Ease::Linear);
        journal.push_back("first");
        co_await Tween::Move(mover, FROM, 0.0f, Ease::Linear);
        journal.push_back("second");
    };
    chain();
    EXPECT_TRUE(journal.empty());
    // The second move also has a duration of zero, so it would be over at once if the running step
    // picked it up. It has to wait for the next tick.
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    ExpectAt(TO, "after the first move");
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    ExpectAt(FROM, "after the second move");
}

TEST_F(TweenTest, ShutdownEndsOutstandingWaitsAsCancelled) {
    MoveAndNote(mover, TO, 1.0f, Ease::Linear, {}, journal);
    MoveAndNote(mover, TO, 2.0f, Ease::Linear, {}, journal);
    Frames(3);
    // No tick follows, so destroying the engine has to resume both waits by itself.
    engine.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled", "cancelled"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, DestroyedTargetEndsTheWaitAsCancelled) {
    MoveAndNote(mover, TO, 1.0f, Ease::Linear, {}, journal);
    Frames(2);
    engine->GetScene().Destroy(mover.GetGameObject());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled"}));
    // The count is read one frame after the wait has ended, so the test does not fix which of the
    // two frames drops the tween.
    Frames(1);
    EXPECT_EQ(Tweens().RunningCount(), 0);
}

TEST_F(TweenTest, NegativeDurationIsAnError) {
    // The call itself throws, before anything is awaited, so the error reaches the caller and not
    // a detached task.
    EXPECT_THROW((void)Tween::Move(mover, TO, -0.1f, Ease::Linear), std::invalid_argument);
}

}  // namespace
