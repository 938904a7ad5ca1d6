/*
 * Checks how virtual camera rigs drive the real camera: the live rig is chosen by priority among
 * the enabled ones, and a tick gives the main camera its pose plus any noise. The fixture creates
 * one camera and one rig but does not load the scene, so that a test can add noise or a second rig
 * first. Tests that need the camera to move load the scene and then step it with Frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/CameraNoise.h"
#include "engine/presentation/VirtualCamera.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest()
        : camera(engine.GetScene().CreateGameObject("Main").AddComponent<Camera>()),
          rig(engine.GetScene().CreateGameObject("Rig").AddComponent<VirtualCamera>()) {
        rig.GetTransform().SetPosition({0.0f, 10.0f, -8.0f});
        rig.GetTransform().SetRotation(Math::Euler(45.0f, 0.0f, 0.0f));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(DT);
    }
    // How far the camera is from the rig, which is zero when no noise displaces it.
    float Wobble() const { return Math::Distance(camera.GetTransform().Position(), rig.GetTransform().Position()); }

    Engine engine;
    Camera& camera;
    VirtualCamera& rig;
};

TEST_F(VirtualCameraTest, NoiseStageOnlyWhenAdded) {
    EXPECT_EQ(rig.Noise(), nullptr);
    CameraNoise& noise = rig.AddNoise();
    EXPECT_EQ(rig.Noise(), &noise);
    noise.SetAmplitudeGain(2.0f);
    noise.SetFrequencyGain(0.5f);
    EXPECT_FLOAT_EQ(rig.Noise()->AmplitudeGain(), 2.0f);
    EXPECT_FLOAT_EQ(rig.Noise()->FrequencyGain(), 0.5f);
}

TEST_F(VirtualCameraTest, LiveRigPutsTheMainCameraAtItsPoseShakenByTheNoise) {
    CameraNoise& noise = rig.AddNoise(CameraNoise{{0.5f, 0.5f, 0.5f}, {2.0f, 3.0f, 1.0f}});
    // Zero gain first, to show that the camera meets the rig's pose exactly before any shaking is
    // measured.
    noise.SetAmplitudeGain(0.0f);
    engine.GetScene().Load();
    Frames(10);
    EXPECT_EQ(VirtualCamera::Live(), &rig);
    EXPECT_FLOAT_EQ(Wobble(), 0.0f);
    EXPECT_FLOAT_EQ(Math::Angle(camera.GetTransform().Rotation(), rig.GetTransform().Rotation()), 0.0f);

    noise.SetAmplitudeGain(2.0f);
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, Wobble());
    }
    EXPECT_GT(largest, 0.1f);
    // Each axis moves by at most 2 * 0.5 = 1, so the farthest corner is sqrt(3), about 1.73 units
    // away; the small extra allows for rounding.
    EXPECT_LE(largest, 2.0f * std::sqrt(3.0f) * 0.5f + 1e-4f);  // gain times the profile's amplitude

    noise.SetAmplitudeGain(0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Wobble(), 0.0f);
}

TEST_F(VirtualCameraTest, FrequencyGainZeroFreezesTheNoise) {
    CameraNoise& noise = rig.AddNoise();
    // Advanced by hand, without the engine. At a frequency gain of 0 the later full second adds
    // nothing, yet the offset reached here is kept, not reset.
    noise.Advance(0.3f);
    const Vector3 before = noise.Offset();
    noise.SetFrequencyGain(0.0f);
    noise.Advance(1.0f);
    EXPECT_EQ(noise.Offset(), before);
}

TEST_F(VirtualCameraTest, HighestPriorityRigIsLiveAndFollowsItsTarget) {
    VirtualCamera& close = engine.GetScene().CreateGameObject("Close").AddComponent<VirtualCamera>();
    close.SetPriority(20);
    GameObject& player = engine.GetScene().CreateGameObject("Player");
    close.SetFollow(&player.GetTransform());
    close.SetFollowOffset({0.0f, 5.0f, -5.0f});
    engine.GetScene().Load();
    player.GetTransform().SetPosition({3.0f, 0.0f, 4.0f});
    Frames(2);
    EXPECT_EQ(VirtualCamera::Live(), &close);
    // Target plus offset: (3, 0, 4) + (0, 5, -5).
    EXPECT_EQ(camera.GetTransform().Position(), (Vector3{3.0f, 5.0f, -1.0f}));
    // With the higher rig disabled, the next frame hands the camera back to the remaining one.
    close.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), &rig);
    EXPECT_EQ(camera.GetTransform().Position(), rig.GetTransform().Position());
}

}  // namespace
