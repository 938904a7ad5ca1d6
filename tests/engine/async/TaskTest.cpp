/*
 * Runs coroutine tasks on a real engine at a fixed 60 ticks per second and checks the exact frame
 * in which each wait ends. A task is started by calling it, runs inside that call to its first
 * unfinished wait, and goes on only when the test ticks the engine. Tasks write to a journal of
 * strings, so one comparison shows both what ran and in which order, while a log capture shows
 * which errors left a task. The last test leaves tasks aside and covers callbacks registered on a
 * cancellation token.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// A wait of n/60 seconds takes n frames at time scale 1, which is how the tests turn seconds into
// frame counts.
constexpr float DT = 1.0f / 60.0f;

class TaskTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(DT);
    }

    // The engine is declared last and so destroyed first: waits still pending then end while the
    // journal and the log capture exist.
    std::vector<std::string> journal;
    LogCapture log;
    Engine engine;
};

// The coroutine keeps only a reference to the journal, which must outlive the wait. A cancelled or
// failed wait leaves at the co_await, so "after" proves a normal end.
FireAndForget WaitThenNote(std::vector<std::string>& journal, float seconds, CancellationToken token = {}) {
    journal.push_back("before");
    co_await Delay(seconds, token);
    journal.push_back("after");
}

TEST_F(TaskTest, RunsSynchronouslyToItsFirstWait) {
    WaitThenNote(journal, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
}

TEST_F(TaskTest, DelayEndsAtTheFirstFrameItsTimeHasCome) {
    struct Case {
        float Seconds;
        float TimeScale;
        int Frames;
    };
    // Frames is Seconds / (TimeScale / 60): at scale 0.5 a tick brings 1/120 s, so one second
    // takes 120 frames. A zero delay still waits for one frame.
    for (const Case& c : {Case{1.0f, 1.0f, 60}, Case{0.5f, 1.0f, 30}, Case{0.0f, 1.0f, 1}, Case{1.0f, 0.5f, 120}}) {
        journal.clear();
        engine.GetClock().SetTimeScale(c.TimeScale);
        WaitThenNote(journal, c.Seconds);
        // Stops one frame short, so that ending too early fails here and ending too late fails
        // after the next tick.
        Frames(c.Frames - 1);
        EXPECT_EQ(journal.size(), 1u) << c.Seconds << " s at scale " << c.TimeScale;
        Frames(1);
        EXPECT_EQ(journal.size(), 2u) << c.Seconds << " s at scale " << c.TimeScale;
    }
}

TEST_F(TaskTest, SuccessiveSecondsDoNotDrift) {
    int ticks = 0;
    auto countdown = [&]() -> FireAndForget {
        for (int i = 0; i < 180; ++i) {
            co_await Delay(1.0f);
            ++ticks;
        }
    };
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that lives until the last wait has ended.
    countdown();
    // Each wait starts in the frame that ended the one before. Losing even one frame over the 180
    // waits would move the last end away from frame 10800.
    Frames(180 * 60 - 1);
    EXPECT_EQ(ticks, 179);
    Frames(1);
    EXPECT_EQ(ticks, 180);
}

TEST_F(TaskTest, NextFrameNeverEndsInTheFrameItStarted) {
    int resumed = 0;
    auto yielder = [&]() -> FireAndForget {
        co_await NextFrame();
        ++resumed;
        co_await NextFrame();  // parked during the update step: not resumed in the same pass
        ++resumed;
    };
    yielder();
    EXPECT_EQ(resumed, 0);
    Frames(1);
    EXPECT_EQ(resumed, 1);
    Frames(1);
    EXPECT_EQ(resumed, 2);
}

TEST_F(TaskTest, CancelledWaitEndsSilentlyOnTheNextFrame) {
    CancellationTokenSource cts;
    WaitThenNote(journal, 10.0f, cts.Token());
    Frames(5);
    cts.Cancel();
    Frames(1);
    // Runs past the 600 frames of the original delay, so a wait wrongly left in the queue would
    // show up as "after".
    Frames(700);
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(engine.GetScheduler().HasWaits());
}

// The name is taken by value because callers pass temporaries, which are gone by the time the wait
// ends.
FireAndForget NoteEnd(std::vector<std::string>& journal, std::string name, float seconds,
                      CancellationToken token = {}) {
    try {
        co_await Delay(seconds, token);
        journal.push_back(name);
    } catch (const OperationCanceledException&) {
        journal.push_back(name + " cancelled");
    }
}

TEST_F(TaskTest, WaitsEndingInOneFrameResumeInTheOrderTheyWereParked) {
    CancellationTokenSource cts;
    NoteEnd(journal, "A", 1.0f);
    NoteEnd(journal, "C", 5.0f, cts.Token());
    Frames(50);
    // B is parked at frame 50 for 10 frames and A at frame 0 for 60, so both are due at frame 60.
    // C, cancelled after frame 59, ends there too and keeps its place between them.
    NoteEnd(journal, "B", 10.0f / 60.0f);  // due in the same frame as A, though parked later
    Frames(9);
    cts.Cancel();
    EXPECT_TRUE(journal.empty()) << "a cancelled wait ends at the next update step";
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C cancelled", "B"}));
}

TEST_F(TaskTest, CancellingSomeWaitsLeavesTheOthersOnTime) {
    std::vector<CancellationTokenSource> sources(12);
    // Delays out of order, so that the queue holds them in another order than they came.
    const int frames[] = {7, 3, 12, 1, 9, 4, 11, 2, 8, 5, 10, 6};
    for (int i = 0; i < 12; ++i)
        NoteEnd(journal, std::to_string(frames[i]), static_cast<float>(frames[i]) / 60.0f, sources[i].Token());
    for (int i = 0; i < 12; i += 3) sources[i].Cancel();  // 7, 1, 11, 5
    std::vector<std::string> ended;
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        ended.push_back(fmt::format("{}:{}", frame, fmt::join(journal, ",")));
        journal.clear();
    }
    // All cancelled waits end in frame 1, in the order they were parked. The wait of one frame is
    // due then as well, but its cancellation wins. Frames 5, 7 and 11 stay empty because their
    // waits are gone.
    EXPECT_EQ(ended, (std::vector<std::string>{"1:7 cancelled,1 cancelled,11 cancelled,5 cancelled", "2:2", "3:3",
                                               "4:4", "5:", "6:6", "7:", "8:8", "9:9", "10:10", "11:", "12:12"}));
    EXPECT_FALSE(engine.GetScheduler().HasWaits());
}

TEST_F(TaskTest, WaitOnAnAlreadyCancelledTokenEndsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    WaitThenNote(journal, 1.0f, cts.Token());
    // No tick has run: the task ended inside the call, without entering the queue.
    EXPECT_FALSE(engine.GetScheduler().HasWaits());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TaskTest, ErrorsEndTheTaskAndGoToTheLog) {
    auto failing = [&]() -> FireAndForget {
        co_await NextFrame();
        throw std::runtime_error("the task failed");
    };
    failing();
    // Started second but logged first: the negative delay fails within the call, while the other
    // task throws only in the next frame.
    WaitThenNote(journal, -1.0f);
    Frames(2);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"Delay does not allow a negative delay.", "the task failed"}));
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
}

Task<int> Answer(float seconds) {
    co_await Delay(seconds);
    co_return 42;
}

Task<> Fail() {
    co_await NextFrame();
    throw std::runtime_error("inner failure");
}

TEST_F(TaskTest, AwaitedTaskPassesOnItsResultAndItsError) {
    int result = 0;
    std::string caught;
    auto waiter = [&]() -> FireAndForget {
        result = co_await Answer(0.5f);
        try {
            co_await Fail();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    waiter();
    // Answer takes 30 frames. Fail starts in the frame that delivers 42, so its own one-frame wait
    // ends in frame 31. Its error is caught by the awaiting task and therefore does not reach the
    // log.
    Frames(29);
    EXPECT_EQ(result, 0);
    Frames(1);
    EXPECT_EQ(result, 42);
    Frames(1);
    EXPECT_EQ(caught, "inner failure");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TaskTest, AwaitingAFinishedTaskGoesOnAtOnce) {
    auto immediate = []() -> Task<int> { co_return 7; };
    int got = 0;
    auto waiter = [&]() -> FireAndForget { got = co_await immediate(); };
    waiter();
    EXPECT_EQ(got, 7);
}

// Moving hands the running operation to the new Task. Answer runs without being awaited, so after
// 31 ticks its half second is over and collecting it needs no further frame.
TEST_F(TaskTest, AwaitingATaskThatHoldsNoOperationIsAnError) {
    Task<int> given = Answer(0.5f);
    Task<int> taken = std::move(given);
    Task<int> empty;
    bool resumed = false;
    auto waiter = [&](Task<int>& task) -> FireAndForget {
        co_await task;
        resumed = true;
    };
    waiter(given);
    waiter(empty);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              std::vector<std::string>(2, "Awaiting a Task that holds no operation (empty or moved from)."));
    Frames(31);
    int answer = 0;
    auto collect = [&](Task<int>& task) -> FireAndForget { answer = co_await task; };
    collect(taken);
    EXPECT_EQ(answer, 42);
}

// The handle is gone before the wait ends, yet the task runs on. With nobody awaiting it, its
// exception goes to the log.
TEST_F(TaskTest, TaskNobodyHoldsFinishesAndReportsItsFailure) {
    { Task<> dropped = Fail(); }
    Frames(1);
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"inner failure"}));
}

class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Start() override {
        _journal.push_back("Start");
        Resume();
    }
    void Update() override { _journal.push_back("Update"); }

private:
    FireAndForget Resume() {
        co_await NextFrame();
        _journal.push_back("wait ended");
    }
    std::vector<std::string>& _journal;
};

TEST_F(TaskTest, FrameOrderStartsThenWaitsThenUpdates) {
    engine.GetScene().CreateGameObject("R").AddComponent<Recorder>(journal);
    engine.GetScene().Load();
    Frames(2);
    // The wait begun in Start is not resumed in that same frame. In the second frame it ends
    // before Update runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"Start", "Update", "wait ended", "Update"}));
}

// The engine dies in the inner scope with a direct and a nested wait pending; journal and log live
// outside it so they can be read afterwards.
TEST(TaskShutdown, PendingWaitsEndWithTheEngine) {
    std::vector<std::string> journal;
    LogCapture log;
    {
        Engine engine;
        WaitThenNote(journal, 100.0f);
        auto nested = [&]() -> FireAndForget {
            co_await Answer(50.0f);
            journal.push_back("never");
        };
        nested();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace

namespace {

TEST(CancellationRegistration, RunsAtTheCancelOnceAndNotAfterDisposal) {
    struct Count {
        int Calls = 0;
        static void Bump(void* self) { ++static_cast<Count*>(self)->Calls; }
    };
    // Registrations are given raw pointers to these counters, so the counters are declared first
    // and destroyed last.
    Count first, second, disposed, late;
    engine::CancellationTokenSource cts;
    engine::CancellationRegistration a, b, c, d;
    a.Register(cts.Token(), &Count::Bump, &first);
    b.Register(cts.Token(), &Count::Bump, &second);
    c.Register(cts.Token(), &Count::Bump, &disposed);
    c.Dispose();
    cts.Cancel();
    cts.Cancel();
    d.Register(cts.Token(), &Count::Bump, &late);  // already cancelled: at once
    EXPECT_EQ(first.Calls, 1);
    EXPECT_EQ(second.Calls, 1);
    EXPECT_EQ(disposed.Calls, 0);
    EXPECT_EQ(late.Calls, 1);
    engine::CancellationRegistration none;
    // The empty token accepts a registration but is not cancelled, so the count stays at 1.
    none.Register(engine::CancellationToken::None(), &Count::Bump, &late);
    EXPECT_EQ(late.Calls, 1);
}

}  // namespace
