/*
 * Assembles scenes from JSON text and checks that the physics components take over their fields,
 * and that wrong field types are reported with the full path of the field. The fixture registers
 * the component types, writes the text to a temporary file and holds the engine. The first test
 * then loads the scene and queries it, which shows that the values read also reach the physics
 * world.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCollider.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class PhysicsComponents : public ::testing::Test {
protected:
    // Runs once per test, as the fixture is built anew for each, so registering again in the same
    // process has to be harmless.
    PhysicsComponents() { RegisterPhysicsComponents(); }

    // The counter gives each file of a test its own name. The stream is a temporary that closes at
    // the end of its statement, so the text is on disk before the path is returned.
    std::string Write(const std::string& text) {
        const std::string path = _folder.Path() + "/Scene" + std::to_string(_files++) + ".json";
        std::ofstream(path) << text;
        return path;
    }

    TempFolder _folder{"physics-components"};
    int _files = 0;
    Engine _engine;
};

TEST_F(PhysicsComponents, ReadTheirEditorData) {
    const auto file = Write(R"({"objects": [
        {"name": "Enemy", "layer": 6, "position": [10, 0, 0], "components": [
            {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8},
            {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "center": [1, 2, 3], "radius": 2.5}]},
        {"name": "Crate", "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3]},
                                         {"type": "Rigidbody"}]},
        {"name": "Off", "components": [{"type": "SphereCollider", "enabled": false}]}]})");
    SceneAssembler::AssembleScene(_engine.GetScene(), file);
    Scene& scene = _engine.GetScene();

    auto* capsule = scene.Find("Enemy")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Center(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    EXPECT_TRUE(scene.Find("Enemy")->GetComponent<Rigidbody>()->IsKinematic());
    auto* sphere = scene.Find("Ball")->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->Center(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(sphere->Radius(), 2.5f);
    auto* box = scene.Find("Crate")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(box->Size(), Vector3(1, 2, 3));
    EXPECT_FALSE(scene.Find("Crate")->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(scene.Find("Off")->GetComponent<SphereCollider>()->Enabled());

    // Only a loaded scene has its colliders in the world, so the queries have to come after this.
    scene.Load();
    Collider* found[4] = {};
    // The mask matters here: the ball's center is about 9.7 away and its radius is 2.5, so at a
    // gap of 7.2 it lies within the reach of 8 but on another layer.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 8, found, 1 << 6), 1);
    EXPECT_EQ(found[0], capsule);
    // The crate spans y from -0.5 to 1.5 and so holds the origin, while the ball's surface stays
    // about 1.2 away.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, found), 1);  // the crate; "Off" is off
    EXPECT_EQ(found[0], box);
}

TEST_F(PhysicsComponents, BadEditorDataNamesTheField) {
    struct Case {
        const char* Component;
        // Starts in the middle of the quoted field path; the check below puts the file and the
        // object and component indices in front of it.
        const char* Message;
    };
    const Case cases[] = {
        {R"({"type": "SphereCollider", "center": [1, 2]})", "center' must be an array of three numbers"},
        {R"({"type": "BoxCollider", "size": [1, "2", 3]})", "size' must be an array of three numbers"},
        {R"({"type": "CapsuleCollider", "height": "tall"})", "height' must be a number"},
        {R"({"type": "SphereCollider", "radius": true})", "radius' must be a number"},
        {R"({"type": "Rigidbody", "isKinematic": 1})", "isKinematic' must be true or false"},
    };
    for (const Case& c : cases) {
        const auto file = Write(std::string{R"({"objects": [{"name": "A", "components": [)"} + c.Component + "]}]}");
        try {
            // A scene per case, so whatever a failed assembly leaves behind is gone before the
            // next one.
            Scene scene;
            SceneAssembler::AssembleScene(scene, file);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.Component;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string{e.what()}, file + ": field 'objects[0].components[0]." + c.Message);
        }
    }
}

}  // namespace
