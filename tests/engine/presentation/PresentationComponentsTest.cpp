/*
 * Checks that component settings written in scene JSON arrive in the live components, and that bad
 * settings are refused with the field's name. Each test registers the presentation components,
 * writes a scene file with WriteScene and lets SceneAssembler build it into an engine. The first
 * test loads one scene that holds the components and reads their getters. The second feeds a table
 * of faulty components, one per scene, and expects an AssetError for each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Light.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TrailRenderer.h"
#include "engine/presentation/VirtualCamera.h"
#include "engine/resources/AssetError.h"

using namespace engine;

namespace {

std::string WriteScene(const std::string& name, const std::string& json) {
    const auto file = TestFile(name + ".json");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before its path is returned. Writing the same name again replaces the
    // old content.
    std::ofstream(file) << json;
    return file.string();
}

TEST(PresentationComponents, EditorDataReachesEveryComponent) {
    RegisterPresentationComponents();
    // "Plain" and "Flat" leave out optional fields on purpose, to show what a component has when
    // the data is silent. "Rig" refers to "Player" by object name.
    const auto file = WriteScene("PresentationScene", R"({"objects": [
        {"name": "Main", "components": [{"type": "Camera", "fieldOfView": 40, "screenWidth": 800, "screenHeight": 600,
            "backgroundColor": [0.1, 0.2, 0.3]}]},
        {"name": "Player"},
        {"name": "Rig", "components": [{"type": "VirtualCamera", "priority": 3, "follow": "Player", "followOffset": [0,
         8, -6],
            "noise": {"amplitudeGain": 0.5, "frequencyGain": 2, "amplitude": [1, 2, 3], "frequency": [4, 5, 6]}}]},
        {"name": "Plain", "components": [{"type": "VirtualCamera"}]},
        {"name": "Effects", "components": [
            {"type": "ParticleSystem", "playOnAwake": true, "looping": false, "duration": 0.4,
                "count": 12, "color": [1, 0, 0, 0.5], "startSize": 0.3, "speed": 3, "gravity": 9.8},
            {"type": "AudioSource", "clip": "Shot", "volume": 0.5, "loop": true},
            {"type": "TrailRenderer", "emitting": false, "time": 0.2, "width": 0.05, "color": [1, 1, 0]},
            {"type": "SpriteRenderer", "color": [0.2, 0.4, 0.6], "sprite": "Fill", "size": [1.2, 0.2], "pivot": [1,
             0.5]}]},
        {"name": "Body", "components": [
            {"type": "ShapeRenderer", "shape": "Capsule", "size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0], "color": [0,
             0, 1],
                "tile": 2},
            {"type": "Light", "color": [1, 0.9, 0.8], "intensity": 0.7, "ambient": [0.4, 0.4, 0.5]}]},
        {"name": "Flat", "components": [{"type": "ShapeRenderer", "shape": "Plane"}]}]})");
    Engine engine;
    SceneAssembler::AssembleScene(engine.GetScene(), file);
    // Assembling builds the objects; the state read below, such as the particle system already
    // playing, is checked after Load.
    engine.GetScene().Load();
    Scene& scene = engine.GetScene();

    const auto* camera = scene.Find("Main")->GetComponent<Camera>();
    // The scene has a single camera, so it must be the main one. The same holds for the light
    // further down.
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_EQ(camera->PixelWidth(), 800);
    EXPECT_EQ(camera->PixelHeight(), 600);
    // Three numbers make an opaque colour, with alpha filled in as 1; the particle colour below
    // gives four and keeps its 0.5. The extra parentheses stop the macro from splitting the braces
    // at their commas.
    EXPECT_EQ(camera->BackgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));

    const auto* rig = scene.Find("Rig")->GetComponent<VirtualCamera>();
    EXPECT_EQ(rig->Priority(), 3);
    // The name in the data must have become a reference to that very object's transform, so the
    // addresses are compared.
    EXPECT_EQ(rig->Follow(), &scene.Find("Player")->GetTransform());
    EXPECT_EQ(rig->FollowOffset(), (Vector3{0.0f, 8.0f, -6.0f}));
    // An assertion rather than an expectation, because the next lines dereference the noise.
    ASSERT_NE(rig->Noise(), nullptr);
    EXPECT_FLOAT_EQ(rig->Noise()->AmplitudeGain(), 0.5f);
    EXPECT_FLOAT_EQ(rig->Noise()->FrequencyGain(), 2.0f);
    EXPECT_EQ(rig->Noise()->Amplitude(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(rig->Noise()->Frequency(), (Vector3{4.0f, 5.0f, 6.0f}));
    // Without a "noise" entry there is no noise object at all, so callers of Noise() must expect
    // null.
    EXPECT_EQ(scene.Find("Plain")->GetComponent<VirtualCamera>()->Noise(), nullptr);

    GameObject& effects = *scene.Find("Effects");
    const auto* particles = effects.GetComponent<ParticleSystem>();
    EXPECT_TRUE(particles->IsPlaying());  // played on awake
    EXPECT_FALSE(particles->Looping());
    EXPECT_FLOAT_EQ(particles->Duration(), 0.4f);
    EXPECT_EQ(particles->Count(), 12);
    EXPECT_EQ(particles->GetColor(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_FLOAT_EQ(particles->StartSize(), 0.3f);
    EXPECT_FLOAT_EQ(particles->Speed(), 3.0f);
    EXPECT_FLOAT_EQ(particles->Gravity(), 9.8f);
    const auto* audio = effects.GetComponent<AudioSource>();
    EXPECT_EQ(audio->Clip(), "Shot");
    EXPECT_FLOAT_EQ(audio->Volume(), 0.5f);
    EXPECT_TRUE(audio->Loop());
    // A clip and "loop" do not start the source by themselves; in this scene only the particle
    // system asks to play on awake.
    EXPECT_FALSE(audio->IsPlaying());
    const auto* trail = effects.GetComponent<TrailRenderer>();
    EXPECT_FALSE(trail->Emitting());
    EXPECT_FLOAT_EQ(trail->Time(), 0.2f);
    EXPECT_FLOAT_EQ(trail->Width(), 0.05f);
    EXPECT_EQ(trail->GetColor(), (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    const auto* sprite = effects.GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->GetColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(sprite->Sprite(), "Fill");
    EXPECT_EQ(sprite->Size(), (Vector2{1.2f, 0.2f}));
    EXPECT_EQ(sprite->Pivot(), (Vector2{1.0f, 0.5f}));

    const auto* shape = scene.Find("Body")->GetComponent<ShapeRenderer>();
    EXPECT_EQ(shape->Kind(), ShapeRenderer::Shape::Capsule);
    EXPECT_EQ(shape->Size(), (Vector3{0.8f, 1.8f, 0.8f}));
    EXPECT_EQ(shape->Center(), (Vector3{0.0f, 0.9f, 0.0f}));
    EXPECT_EQ(shape->GetColor(), (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(shape->Tile(), 2.0f);
    const auto* flat = scene.Find("Flat")->GetComponent<ShapeRenderer>();
    EXPECT_EQ(flat->Kind(), ShapeRenderer::Shape::Plane);
    // A shape with no "size" is one unit along each axis.
    EXPECT_EQ(flat->Size(), Vectors::One);
    // The shared list must hold exactly these two, in the order of the scene file; a renderer left
    // over from an earlier test in the same process would break the comparison.
    EXPECT_EQ(ShapeRenderer::Members(),
              (std::vector<ShapeRenderer*>{scene.Find("Body")->GetComponent<ShapeRenderer>(),
                                           scene.Find("Flat")->GetComponent<ShapeRenderer>()}));
    const auto* light = scene.Find("Body")->GetComponent<Light>();
    EXPECT_EQ(Light::Main(), light);
    EXPECT_EQ(light->GetColor(), (Color{1.0f, 0.9f, 0.8f, 1.0f}));
    EXPECT_FLOAT_EQ(light->Intensity(), 0.7f);
    EXPECT_EQ(light->Ambient(), (Color{0.4f, 0.4f, 0.5f, 1.0f}));
}

TEST(PresentationComponents, BadEditorDataNamesTheField) {
    RegisterPresentationComponents();
    // One faulty component as JSON, and the field name that the error must mention.
    struct Case {
        const char* Component;
        const char* Field;
    };
    // The faults are of four kinds: a list of the wrong length, a number out of range (zero for
    // the field of view, negative elsewhere), a required field left out, and a name that is not
    // known.
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "color": [1, 0]})", "color"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        {R"({"type": "Camera", "screenHeight": -1})", "screenHeight"},
        {R"({"type": "ParticleSystem", "duration": -1})", "duration"},
        {R"({"type": "VirtualCamera", "followOffset": [1, 2]})", "followOffset"},
        {R"({"type": "ShapeRenderer"})", "shape"},
        {R"({"type": "ShapeRenderer", "shape": "Cone"})", "shape"},
        {R"({"type": "ShapeRenderer", "shape": "Box", "size": [1, -1, 1]})", "size"},
        {R"({"type": "ShapeRenderer", "shape": "Box", "tile": -2})", "tile"},
        {R"({"type": "ParticleSystem", "count": -1})", "count"},
        {R"({"type": "ParticleSystem", "startSize": -0.1})", "startSize"},
        {R"({"type": "TrailRenderer", "width": -0.1})", "width"},
        {R"({"type": "SpriteRenderer", "size": [-1, 1]})", "size"},
        {R"({"type": "Light", "intensity": -1})", "intensity"},
    };
    for (const Case& c : cases) {
        // The component is wrapped in a minimal scene with one object. Each pass overwrites the
        // same file.
        const auto file = WriteScene(
            "BadPresentation", std::string{R"({"objects": [{"name": "A", "components": [)"} + c.Component + "]}]}");
        // A new engine for each case, so that whatever a failed assembly leaves in its scene
        // cannot reach the next one.
        Engine engine;
        try {
            SceneAssembler::AssembleScene(engine.GetScene(), file);
            // Reached only when the bad data was accepted. The failure is not fatal, so the
            // remaining cases still run, and the component's JSON tells which one it was.
            ADD_FAILURE() << c.Component;
        } catch (const AssetError& e) {
            // The search is case-sensitive, so the type name "ShapeRenderer" in a message would
            // not pass for the field "shape".
            EXPECT_NE(std::string{e.what()}.find(c.Field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
