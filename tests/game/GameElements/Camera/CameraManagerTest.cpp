/*
 * Drives a CameraManager inside a real engine scene and checks how a damage event turns into gains
 * on a virtual camera's noise stage. Build writes a small scene to disk, loads it and caches the
 * noise stage; a test then raises the event, steps whole frames and reads the gains back. The
 * damage event is global while the engine belongs to one test, so a manager has to leave the event
 * when its engine is destroyed. Failures are observed in two places: as exceptions while the scene
 * is built, and as captured log lines once it is running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/TestFile.h"
#include "GameElements/Camera/CameraManager.h"
#include "Utilities/Events.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/presentation/CameraNoise.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/presentation/VirtualCamera.h"
#include "engine/resources/AssetError.h"

using namespace engine;

namespace {

// At this step the 0.3 s duration is 18 frames: 17 frames reach about 0.283 s, and the next one
// ends the shake. The frame counts below depend on it.
constexpr float DT = 1.0f / 60.0f;
// The WeaponFire entry is a decoy: its gains of 9 would show up in ExpectGains if the manager
// picked the wrong entry.
constexpr const char* DAMAGE_TAKE_SETTINGS = R"({"DamageTake": {"Duration": 0.3, "Amplitude": 2, "Frequency": 1},
                                                 "WeaponFire": {"Duration": 0.1, "Amplitude": 9, "Frequency": 9}})";
// These gains differ from both the shake's 2 and 1 and the zeros left after it, so a reading tells
// which of the three states the noise is in.
constexpr const char* RIG_WITH_NOISE =
    R"({"type": "VirtualCamera", "noise": {"amplitudeGain": 0.25, "frequencyGain": 0.75}})";

class CameraManagerTest : public ::testing::Test {
protected:
    // Both arguments are pasted into the scene as raw JSON, so each must be a complete object. Bad
    // settings make this throw before noise is assigned.
    void Build(const std::string& settings = DAMAGE_TAKE_SETTINGS, const std::string& rig = RIG_WITH_NOISE) {
        RegisterPresentationComponents();
        SceneAssembler::RegisterComponent<CameraManager>("CameraManager");
        const auto file = TestFile("CameraManagerScene.json");
        // The stream is a temporary that closes at the end of this statement, so the text is
        // flushed before AssembleScene opens the file.
        std::ofstream(file) << R"({"objects": [
            {"name": "Rig", "components": [)" << rig << R"(]},
            {"name": "CameraManager", "components": [{"type": "CameraManager", "_vcam": "Rig", "_camNoiseSettings": )"
                            << settings << "}]}]}";
        SceneAssembler::AssembleScene(engine->GetScene(), file.string());
        engine->GetScene().Load();
        // The pointer is borrowed from the scene. It dangles after engine.reset() until the next
        // Build.
        noise = engine->GetScene().Find("Rig")->GetComponent<VirtualCamera>()->Noise();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(DT);
    }
    void ExpectGains(float amplitude, float frequency, const std::string& when) const {
        EXPECT_FLOAT_EQ(noise->AmplitudeGain(), amplitude) << when;
        EXPECT_FLOAT_EQ(noise->FrequencyGain(), frequency) << when;
    }

    // Declared before the engine and therefore destroyed after it, so messages logged during
    // engine teardown are still captured.
    LogCapture log;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    CameraNoise* noise = nullptr;
};

TEST_F(CameraManagerTest, EditorGainsStandUntilTheFirstHit) {
    Build();
    Frames(5);
    ExpectGains(0.25f, 0.75f, "before any hit");
}

TEST_F(CameraManagerTest, HitShakesForTheSettingsDurationWhateverTheHealthLeft) {
    Build();
    // The second hit starts from the zeros left by the first, which also shows that a finished
    // shake can be started again. Health 0 must not suppress it.
    for (int healthLeft : {90, 0}) {
        const std::string what = "health left " + std::to_string(healthLeft);
        Events::Player::OnDamageTake.Raise(10, healthLeft);
        ExpectGains(2.0f, 1.0f, what + ", at once");
        // 17 frames stop one short of the end, and the single frame after them crosses it.
        Frames(17);
        ExpectGains(2.0f, 1.0f, what + ", before 0.3 s");
        Frames(1);
        ExpectGains(0.0f, 0.0f, what + ", at 0.3 s");
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CameraManagerTest, OverlappingShakesEndAtTheFirstWaitsEnd) {
    Build();
    Events::Player::OnDamageTake.Raise(10, 90);
    Frames(12);
    // A value the manager did not set. The second hit has to write the gains again for the next
    // check to see 2.
    noise->SetAmplitudeGain(0.5f);
    Events::Player::OnDamageTake.Raise(10, 80);  // 0.2 s after the first
    ExpectGains(2.0f, 1.0f, "second hit");
    // Frame 18 counted from the first hit. Its wait zeroes the gains although the second shake is
    // only 0.1 s old.
    Frames(6);
    ExpectGains(0.0f, 0.0f, "at 0.3 s");
    // A marker value: it survives up to frame 29, and the second hit's own wait, from frame 12 to
    // frame 30, then overwrites it with zero.
    noise->SetAmplitudeGain(7.0f);
    Frames(11);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 7.0f) << "before 0.5 s";
    Frames(1);
    ExpectGains(0.0f, 0.0f, "at 0.5 s");
}

TEST_F(CameraManagerTest, ShakeGoesOnWhileGameTimeStandsStill) {
    Build();
    Events::Player::OnDamageTake.Raise(10, 90);
    Frames(6);
    // With a scale of 0 the 600 frames add nothing to the wait. The 6 frames before and the 12
    // after make up the 18 it needs.
    engine->GetClock().SetTimeScale(0.0f);
    Frames(600);
    ExpectGains(2.0f, 1.0f, "paused");
    engine->GetClock().SetTimeScale(1.0f);
    Frames(12);
    ExpectGains(0.0f, 0.0f, "after the rest of the duration");
}

TEST_F(CameraManagerTest, StaysSubscribedWhenDisabled) {
    Build();
    // Disabling does not unsubscribe, so the event still reaches the manager and sets the gains.
    engine->GetScene().Find("CameraManager")->SetActive(false);
    Events::Player::OnDamageTake.Raise(10, 90);
    ExpectGains(2.0f, 1.0f, "disabled manager");
}

TEST_F(CameraManagerTest, FreedManagerLeavesTheEvent) {
    Build();
    GameObject& manager = *engine->GetScene().Find("CameraManager");
    // Disabling leaves the first subscription in place and enabling adds another, hence a count of
    // 2.
    manager.SetActive(false);
    manager.SetActive(true);  // enabled twice: subscribed twice
    EXPECT_EQ(Events::Player::OnDamageTake.HandlerCount(), 2u);
    Events::Player::OnDamageTake.Raise(10, 90);
    // Destroys the manager while the waits of both handlers are still pending. Both subscriptions
    // must go, and the abandoned waits must not log anything.
    engine.reset();
    EXPECT_EQ(Events::Player::OnDamageTake.HandlerCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CameraManagerTest, MissingSettingOrNoiseStageFailsTheShakeWithAnError) {
    struct Case {
        const char* Settings;
        const char* Rig;
        // Guards the gain check, because a rig without a noise stage has no gains to read.
        bool HasNoise;
    };
    const Case cases[] = {
        {R"({"WeaponFire": {"Duration": 0.1, "Amplitude": 9, "Frequency": 9}})", RIG_WITH_NOISE, true},
        {DAMAGE_TAKE_SETTINGS, R"({"type": "VirtualCamera"})", false},
    };
    for (const Case& c : cases) {
        // The log outlives each case's engine, so without this the second case would also count
        // the first one's error.
        log.Clear();
        Build(c.Settings, c.Rig);
        Events::Player::OnDamageTake.Raise(10, 90);
        EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u) << c.Settings << c.Rig;
        if (c.HasNoise) ExpectGains(0.25f, 0.75f, c.Settings);
        // Resetting first destroys the old engine before the new one is constructed; a plain
        // assignment would have both alive for a moment.
        engine.reset();
        engine = std::make_unique<Engine>();
    }
}

TEST_F(CameraManagerTest, BadSettingsNameTheField) {
    // In order: an entry name that is not known, a negative duration, and an entry without its
    // duration.
    for (const char* settings : {R"({"Rumble": {"Duration": 0.1, "Amplitude": 1, "Frequency": 1}})",
                                 R"({"DamageTake": {"Duration": -0.1, "Amplitude": 1, "Frequency": 1}})",
                                 R"({"DamageTake": {"Amplitude": 1, "Frequency": 1}})"}) {
        try {
            Build(settings);
            ADD_FAILURE() << settings;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string{e.what()}.find("_camNoiseSettings"), std::string::npos) << e.what();
        }
        // A Build that threw may leave a partly built scene, so the next settings start with a
        // fresh engine.
        engine.reset();
        engine = std::make_unique<Engine>();
    }
}

}  // namespace
