/*
 * Checks that a TransformObject reads and writes position, rotation and forward direction in world
 * space through its game object's transform. A parameterized test repeats the same checks under
 * differently placed parents, and the plain tests cover the forward direction and a parent that
 * moves after the child was placed. Each test builds its own engine and attaches an empty
 * component to a game object in its scene.
 */
#include "Utilities/TransformObject.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace {

// Adds nothing of its own, so the behaviour seen is that of the base class.
class Marker : public TransformObject {};

// Takes degrees for readable cases; glm::angleAxis expects radians.
engine::Quaternion AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vectors::Up); }

// Compares each component with an absolute tolerance, since rotations in float seldom land on
// exact values.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct ParentPlacement {
    const char* Name;
    engine::Vector3 Position;
    engine::Quaternion Rotation;
    engine::Vector3 Scale;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParentPlacement; a failure then prints the case's name.
void PrintTo(const ParentPlacement& placement, std::ostream* os) { *os << placement.Name; }

class TransformObjectTest : public ::testing::TestWithParam<ParentPlacement> {
protected:
    engine::Engine engine;
    // Bound from `engine`, so it must be declared after it.
    engine::Scene& scene = engine.GetScene();
};

}  // namespace

TEST_P(TransformObjectTest, PositionAndRotationAreWorldValuesWhateverTheParent) {
    const ParentPlacement& placement = GetParam();
    auto& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition(placement.Position);
    parent.GetTransform().SetLocalRotation(placement.Rotation);
    parent.GetTransform().SetLocalScale(placement.Scale);
    auto& marker = scene.CreateGameObject("Marker", &parent.GetTransform()).AddComponent<Marker>();

    // Under the parent "Moved" at (10, 2, -3), unturned and unscaled, this world point lies at
    // (-6, -3, 10.5) relative to the parent. Mixing up local and world values would therefore
    // show.
    const engine::Vector3 target{4.0f, -1.0f, 7.5f};
    marker.SetPosition(target);
    ExpectNear(marker.Position(), target);
    ExpectNear(marker.GetTransform().Position(), target);

    const engine::Quaternion rotation = AboutY(30.0f);
    marker.SetRotation(rotation);
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(marker.Rotation(), rotation)), 1.0f, 1e-5f);
    // Also catches a parent's scale leaking in: under "TurnedAndScaled" the direction must not
    // come back with length 2.
    ExpectNear(marker.Forward(), rotation * engine::Vectors::Forward);
}

// The scaled case uses one factor for all axes, so turning and scaling do not combine into a skew.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Parents, TransformObjectTest,
    ::testing::Values(ParentPlacement{"AtOrigin", engine::Vectors::Zero, engine::IdentityRotation(),
                                      engine::Vectors::One},
                      ParentPlacement{"Moved", {10.0f, 2.0f, -3.0f}, engine::IdentityRotation(), engine::Vectors::One},
                      ParentPlacement{"Turned", {-5.0f, 0.0f, 1.0f}, AboutY(90.0f), engine::Vectors::One},
                      ParentPlacement{"TurnedAndScaled", {1.0f, 1.0f, 1.0f}, AboutY(-135.0f), {2.0f, 2.0f, 2.0f}}),
    [](const auto& info) { return std::string{info.param.Name}; });

TEST(TransformObject, ForwardFollowsTheRotation) {
    engine::Engine engine;
    auto& marker = engine.GetScene().CreateGameObject("Marker").AddComponent<Marker>();
    // A positive angle turns +Z towards +X: 90 degrees gives (1, 0, 0) and -90 gives (-1, 0, 0).
    const struct {
        float Degrees;
        engine::Vector3 Forward;
    } cases[] = {{0.0f, {0.0f, 0.0f, 1.0f}},
                 {90.0f, {1.0f, 0.0f, 0.0f}},
                 {180.0f, {0.0f, 0.0f, -1.0f}},
                 {-90.0f, {-1.0f, 0.0f, 0.0f}}};
    for (const auto& c : cases) {
        // Adds the angle to any failure inside the loop, which would otherwise not tell the cases
        // apart.
        SCOPED_TRACE(c.Degrees);
        marker.SetRotation(AboutY(c.Degrees));
        ExpectNear(marker.Forward(), c.Forward);
        EXPECT_NEAR(glm::length(marker.Forward()), 1.0f, 1e-5f);
    }
}

TEST(TransformObject, SettingForwardTurnsTheObject) {
    engine::Engine engine;
    auto& marker = engine.GetScene().CreateGameObject("Marker").AddComponent<Marker>();
    // The input has length 3, but the direction read back must have length 1.
    marker.SetForward({3.0f, 0.0f, 0.0f});
    ExpectNear(marker.Forward(), {1.0f, 0.0f, 0.0f});
}

TEST(TransformObject, ReadsGoToTheTransformEveryTime) {
    engine::Engine engine;
    auto& parent = engine.GetScene().CreateGameObject("Parent");
    auto& marker = engine.GetScene().CreateGameObject("Marker", &parent.GetTransform()).AddComponent<Marker>();
    marker.SetPosition({1.0f, 0.0f, 0.0f});
    // A copy by value, so the parent's turn below cannot change it.
    const engine::Vector3 before = marker.Forward();

    parent.GetTransform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    parent.GetTransform().SetLocalRotation(AboutY(90.0f));
    // The quarter turn takes the child's offset (1, 0, 0) to (0, 0, -1), and the parent's move
    // adds (0, 5, 0). The marker itself was not touched, so a value cached at SetPosition would
    // fail here.
    ExpectNear(marker.Position(), {0.0f, 5.0f, -1.0f});
    ExpectNear(before, {0.0f, 0.0f, 1.0f});
    ExpectNear(marker.Forward(), {1.0f, 0.0f, 0.0f});
}
