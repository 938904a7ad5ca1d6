#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TrailRenderer.h"
#include "engine/presentation/VirtualCamera.h"
#include "engine/resources/AssetError.h"

using namespace engine;

namespace {

std::string WriteScene(const std::string& name, const std::string& json) {
    const auto file = TestFile(name + ".json");
    std::ofstream(file) << json;
    return file.string();
}

TEST(PresentationComponents, EditorDataReachesEveryComponent) {
    RegisterPresentationComponents();
    const auto file = WriteScene("PresentationScene", R"({"objects": [
        {"name": "Main", "components": [{"type": "Camera", "fieldOfView": 40, "screenWidth": 800, "screenHeight": 600}]},
        {"name": "Player"},
        {"name": "Rig", "components": [{"type": "VirtualCamera", "priority": 3, "follow": "Player", "followOffset": [0, 8, -6],
            "noise": {"amplitudeGain": 0.5, "frequencyGain": 2, "amplitude": [1, 2, 3], "frequency": [4, 5, 6]}}]},
        {"name": "Plain", "components": [{"type": "VirtualCamera"}]},
        {"name": "Effects", "components": [
            {"type": "ParticleSystem", "playOnAwake": true, "looping": false, "duration": 0.4},
            {"type": "AudioSource", "clip": "Shot", "volume": 0.5, "loop": true},
            {"type": "TrailRenderer", "emitting": false, "time": 0.2},
            {"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6], "sprite": "Fill"}]}]})");
    Engine engine;
    SceneAssembler::AssembleScene(engine.GetScene(), file);
    engine.GetScene().Load();
    Scene& scene = engine.GetScene();

    const auto* camera = scene.Find("Main")->GetComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_EQ(camera->PixelWidth(), 800);
    EXPECT_EQ(camera->PixelHeight(), 600);

    const auto* rig = scene.Find("Rig")->GetComponent<VirtualCamera>();
    EXPECT_EQ(rig->Priority(), 3);
    EXPECT_EQ(rig->Follow(), &scene.Find("Player")->GetTransform());
    EXPECT_EQ(rig->FollowOffset(), (Vector3{0.0f, 8.0f, -6.0f}));
    ASSERT_NE(rig->Noise(), nullptr);
    EXPECT_FLOAT_EQ(rig->Noise()->AmplitudeGain(), 0.5f);
    EXPECT_FLOAT_EQ(rig->Noise()->FrequencyGain(), 2.0f);
    EXPECT_EQ(rig->Noise()->Amplitude(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(rig->Noise()->Frequency(), (Vector3{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(scene.Find("Plain")->GetComponent<VirtualCamera>()->Noise(), nullptr);

    GameObject& effects = *scene.Find("Effects");
    const auto* particles = effects.GetComponent<ParticleSystem>();
    EXPECT_TRUE(particles->IsPlaying());  // played on awake
    EXPECT_FALSE(particles->Looping());
    EXPECT_FLOAT_EQ(particles->Duration(), 0.4f);
    const auto* audio = effects.GetComponent<AudioSource>();
    EXPECT_EQ(audio->Clip(), "Shot");
    EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);
    EXPECT_TRUE(audio->Loop());
    EXPECT_FALSE(audio->IsPlaying());
    const auto* trail = effects.GetComponent<TrailRenderer>();
    EXPECT_FALSE(trail->Emitting());
    EXPECT_FLOAT_EQ(trail->Time(), 0.2f);
    const auto* sprite = effects.GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(sprite->Sprite(), "Fill");
}

TEST(PresentationComponents, BadEditorDataNamesTheField) {
    RegisterPresentationComponents();
    struct Case {
        const char* Component;
        const char* Field;
    };
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "color": [1, 0]})", "color"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        {R"({"type": "Camera", "screenHeight": -1})", "screenHeight"},
        {R"({"type": "ParticleSystem", "duration": -1})", "duration"},
        {R"({"type": "VirtualCamera", "followOffset": [1, 2]})", "followOffset"},
    };
    for (const Case& c : cases) {
        const auto file = WriteScene("BadPresentation", std::string{R"({"objects": [{"name": "A", "components": [)"} + c.Component + "]}]}");
        Engine engine;
        try {
            SceneAssembler::AssembleScene(engine.GetScene(), file);
            ADD_FAILURE() << c.Component;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string{e.what()}.find(c.Field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
