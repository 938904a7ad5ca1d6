#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : object(engine.GetScene().CreateGameObject("Effect")), effect(object.AddComponent<ParticleSystem>()) {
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
    EXPECT_EQ(effect.PlayCount(), 1);
    object.SetActive(true);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysAtEveryEnabling) {
    effect.SetPlayOnAwake(true);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(effect.PlayCount(), 2);
}

}  // namespace
