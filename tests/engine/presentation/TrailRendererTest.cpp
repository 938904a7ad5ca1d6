/*
 * Moves an object one unit per frame of 0.1 s and checks which points its trail keeps. The
 * fixture's first tick happens before any movement, so the trail already has a point at the start
 * position when a test begins.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float DT = 0.1f;

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRendererTest()
        : object(engine.GetScene().CreateGameObject("Bullet")), trail(object.AddComponent<TrailRenderer>()) {
        // Between two multiples of the frame time, so float rounding cannot decide whether a point
        // is too old: ages 0, 0.1, 0.2 and 0.3 stay, 0.4 goes.
        trail.SetTime(0.35f);
        engine.GetScene().Load();
        engine.Tick(DT);  // Start
    }
    // Moves one unit along z per frame.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            object.GetTransform().SetPosition(object.GetTransform().Position() + Vectors::Forward);
            engine.Tick(DT);
        }
    }

    Engine engine;
    GameObject& object;
    TrailRenderer& trail;
};

TEST_F(TrailRendererTest, KeepsThePointsOfItsTimeWhileEmitting) {
    Fly(3);
    // The starting point and one for each of the three moves.
    EXPECT_EQ(trail.Points().size(), 4u);
    Fly(5);
    ASSERT_EQ(trail.Points().size(), 4u);  // older than 0.35 s are gone
    EXPECT_FLOAT_EQ(trail.Points().back().Position.z, 8.0f);
    // After 8 moves the newest point is at z = 8 and the oldest of four at z = 5; the front is the
    // old end.
    EXPECT_FLOAT_EQ(trail.Points().front().Position.z, 5.0f);
}

TEST_F(TrailRendererTest, StandingStillAddsNoPoint) {
    Fly(1);
    const std::size_t count = trail.Points().size();
    engine.Tick(DT);
    EXPECT_EQ(trail.Points().size(), count);
}

TEST_F(TrailRendererTest, ClearEmptiesAndNotEmittingRecordsNothing) {
    Fly(2);
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
    EXPECT_EQ(trail.ClearCount(), 1);
    trail.SetEmitting(false);
    Fly(2);
    EXPECT_TRUE(trail.Points().empty());
    trail.SetEmitting(true);
    Fly(1);
    // Only the new move is recorded; the two made while not emitting are not filled in later.
    EXPECT_EQ(trail.Points().size(), 1u);
}

}  // namespace
