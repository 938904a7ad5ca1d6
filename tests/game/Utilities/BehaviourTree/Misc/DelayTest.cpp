/*
 * Checks the delay node against game time that the tests advance by ticking an engine. RunSteps
 * advances the clock, evaluates the node and compares the state, step by step. A run starts at an
 * evaluation and not at construction, and ends with a single SUCCESS.
 */
#include "Utilities/BehaviourTree/Misc/Delay.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

using BehaviourTree::NodeState;

namespace {

// Steps of whole binary fractions keep game time exact.
struct Step {
    float AdvanceBy;  // seconds of game time before the evaluation
    NodeState Expected;
};

class DelayTest : public ::testing::Test {
protected:
    void RunSteps(BehaviourTree::Delay& delay, std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            // A step of 0 evaluates again within the same frame, without a tick.
            if (step.AdvanceBy > 0.0f) engine.Tick(step.AdvanceBy);
            SCOPED_TRACE(engine::Time::GameTime());
            EXPECT_EQ(delay.Evaluate(), step.Expected);
        }
    }

    engine::Engine engine;
};

constexpr NodeState R = NodeState::RUNNING;
constexpr NodeState S = NodeState::SUCCESS;

}  // namespace

TEST_F(DelayTest, SucceedsOnceTheDelayHasPassedThenStartsANewRun) {
    BehaviourTree::Delay delay{1.0f};
    // The 10 seconds before the first evaluation don't count: the run goes from 10 to 11, and the
    // second one succeeds at 12.25.
    engine.Tick(10.0f);
    RunSteps(delay, {{0.0f, R}, {0.5f, R}, {0.5f, S}, {0.25f, R}, {0.5f, R}, {0.5f, S}});
}

TEST_F(DelayTest, IsRunningWithinOneFrame) {
    BehaviourTree::Delay delay{0.5f};
    RunSteps(delay, {{0.0f, R}, {0.0f, R}, {0.25f, R}, {0.25f, S}});
}

TEST_F(DelayTest, ZeroDelaySucceedsOnEveryEvaluation) {
    BehaviourTree::Delay delay{0.0f};
    RunSteps(delay, {{0.0f, S}, {0.0f, S}, {1.0f / 60, S}, {2.0f, S}});
}

TEST_F(DelayTest, RunLeftUnevaluatedMeasuresFromItsOldStart) {
    BehaviourTree::Delay delay{2.0f};
    RunSteps(delay, {{1.0f, R}});
    // These 300 frames add about 5 seconds, well over the delay of 2, so the next evaluation
    // succeeds at once and the one after it starts afresh.
    for (int frame = 0; frame < 300; ++frame) engine.Tick(1.0f / 60);
    RunSteps(delay, {{0.0f, S}, {0.0f, R}});
}

TEST_F(DelayTest, StandsStillWhileTimeIsPaused) {
    BehaviourTree::Delay delay{0.5f};
    RunSteps(delay, {{0.25f, R}});
    engine::Time::SetTimeScale(0.0f);
    RunSteps(delay, {{1.0f, R}, {1.0f, R}});
    engine::Time::SetTimeScale(2.0f);
    // At double speed a tick of 0.25 adds 0.5 seconds of game time, the whole delay; the paused
    // ticks added nothing.
    RunSteps(delay, {{0.25f, S}});
}

TEST_F(DelayTest, FramesOfASixtiethAddUpToTheDelay) {
    BehaviourTree::Delay delay{1.0f};
    EXPECT_EQ(delay.Evaluate(), R);
    int frames = 0;
    do {
        engine.Tick(1.0f / 60);
        ++frames;
    } while (delay.Evaluate() == R && frames < 120);
    // A sixtieth has no exact float value, so a plain comparison of rounded sums could come out a
    // frame late; exactly 60 frames are required.
    EXPECT_EQ(frames, 60);
}
