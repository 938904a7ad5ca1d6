/*
 * Runs one particle system through fixed frames of 1/60 s and checks when it plays and where its
 * particles are. Play state and counters are read straight after a call, while flight, fading and
 * the end of a duration need Frames to advance the engine. The flight tests compare positions with
 * a formula fed by the system's own Time(), so rounding in the summed frame steps does not upset
 * them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest()
        : object(engine.GetScene().CreateGameObject("Effect")), effect(object.AddComponent<ParticleSystem>()) {
        engine.GetScene().Load();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(DT);
    }

    Engine engine;
    GameObject& object;
    ParticleSystem& effect;
};

TEST_F(ParticleSystemTest, PlayStopAndClearKeepTheirState) {
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 2);
    effect.Clear();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.ClearCount(), 1);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 2);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsDurationLoopingOneGoesOn) {
    effect.SetDuration(0.5f);
    effect.SetLooping(false);
    effect.Play();
    // 29 frames are 29/60 = 0.483 s, just short of the 0.5 s duration; one more frame completes it
    // and ends the play.
    Frames(29);
    EXPECT_TRUE(effect.IsPlaying());
    Frames(1);
    EXPECT_FALSE(effect.IsPlaying());

    effect.SetLooping(true);
    effect.Play();
    Frames(120);
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(ParticleSystemTest, InactiveObjectNeitherPlaysNorKeepsPlaying) {
    effect.Play();
    object.SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    EXPECT_FALSE(effect.IsPlaying());
    // The Play on the inactive object was refused, so it does not count.
    EXPECT_EQ(effect.PlayCount(), 1);
    object.SetActive(true);
    // Activation alone does not resume a stopped play; playOnAwake was not set here.
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysAtEveryEnabling) {
    effect.SetPlayOnAwake(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    object.SetActive(false);
    object.SetActive(true);
    // One play for each of the two activations. Setting the flag after Load did not start or count
    // a play by itself.
    EXPECT_EQ(effect.PlayCount(), 2);
}

TEST_F(ParticleSystemTest, ABurstFliesOutFadesAndIsGoneAtTheEnd) {
    object.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    effect.SetDuration(0.5f);
    effect.SetLooping(false);
    effect.SetCount(6);
    effect.SetSpeed(4.0f);
    EXPECT_FALSE(effect.ParticleAt(0).Alive);  // nothing before the first play
    effect.Play();
    // 15 frames are 0.25 s: at speed 4 each particle is 1 unit away from the object, and its alpha
    // is 1 - 0.25 / 0.5 = 0.5.
    Frames(15);
    for (int i = 0; i < effect.Count(); ++i) {
        const ParticleSystem::Particle particle = effect.ParticleAt(i);
        ASSERT_TRUE(particle.Alive) << i;
        EXPECT_NEAR(Math::Distance(particle.Position, {1.0f, 2.0f, 3.0f}), 4.0f * effect.Time(), 1e-4f) << i;
        EXPECT_LT(particle.Size, effect.StartSize());
        EXPECT_NEAR(particle.Colour.a, 0.5f, 0.02f);  // half the duration gone
    }
    // The index one past the last particle is answered with a dead particle.
    EXPECT_FALSE(effect.ParticleAt(effect.Count()).Alive);
    Frames(15);
    EXPECT_FALSE(effect.ParticleAt(0).Alive);
}

TEST_F(ParticleSystemTest, GravityPullsTheFlightDown) {
    effect.SetSpeed(0.0f);
    effect.SetGravity(10.0f);
    effect.Play();
    Frames(30);
    // With speed 0 the fall is the only motion: at 0.5 s it is 0.5 * 10 * 0.5 * 0.5 = 1.25 units
    // down.
    EXPECT_NEAR(effect.ParticleAt(0).Position.y, -0.5f * 10.0f * effect.Time() * effect.Time(), 1e-4f);
}

TEST_F(ParticleSystemTest, ClearRemovesTheLiveParticlesOfALoopingSystemUntilTheyComeAgain) {
    effect.SetDuration(1.0f);
    effect.SetCount(4);
    effect.Play();
    Frames(6);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(effect.ParticleAt(i).Alive) << i;  // staggered, all out at once
    effect.Clear();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(effect.ParticleAt(i).Alive) << i;
    Frames(60);  // each particle starts again within a duration
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(effect.ParticleAt(i).Alive) << i;
}

TEST_F(ParticleSystemTest, EachPlaySendsANewBurstAndTheSamePlayTheSameOne) {
    GameObject& twin = engine.GetScene().CreateGameObject("Twin");
    ParticleSystem& other = twin.AddComponent<ParticleSystem>();
    effect.Play();
    other.Play();
    Frames(10);
    // Both systems are on their first play and their objects were not moved, so the positions
    // match exactly, not just nearly.
    EXPECT_EQ(effect.ParticleAt(2).Position, other.ParticleAt(2).Position);
    // Kept as a copy, since the second play gives the particle a new position to compare with it.
    const Vector3 first = effect.ParticleAt(2).Position;
    effect.Play();
    Frames(10);
    EXPECT_NE(effect.ParticleAt(2).Position, first);
}

}  // namespace
