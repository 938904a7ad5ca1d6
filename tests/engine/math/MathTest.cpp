/*
 * Checks the rotation and vector functions of engine::Math against the world's conventions: x is
 * right, y up and z forward, with angles in degrees. Most tests run a table of cases and name the
 * failing row in a trace. Rotations are mostly compared by what they do to vectors, since a
 * quaternion and its negative are the same turn. Exact equality is kept for results that must come
 * out without rounding, such as zero, the identity or a target already reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace Math = engine::Math;
namespace Vectors = engine::Vectors;

// An absolute bound, meant for components of about size one. Checks on large values or on degrees
// pass a wider one.
constexpr float Tolerance = 1e-5f;

// Checks each component by itself, so a failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Compares what the rotations do to the axes, so q and -q count as equal and Angle is not relied on.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = Tolerance) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(IsFinite(actual));
    // One axis would not do: a turn about y leaves Up where it is, whatever its angle.
    for (Vector3 axis : {Vectors::Right, Vectors::Up, Vectors::Forward}) {
        ExpectNear(actual * axis, expected * axis, tolerance);
    }
}

// ---- Rotation conventions ----

struct MappingCase {
    std::string name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

TEST(MathRotation, MapsAxesByTheWorldConventions) {
    // The first row takes (0, 0, 1) to (1, 0, 0). The rows with two angles fix the order as z,
    // then x, then y, and each uses an input for which the opposite order gives another result.
    // Euler(90, 90, 0), for example, sends forward down, while yaw before pitch would send it
    // right.
    const std::vector<MappingCase> cases{
        {"positive yaw turns forward to right", Math::AngleAxis(90.0f, Vectors::Up), Vectors::Forward,
         Vectors::Right},
        {"Euler yaw matches AngleAxis", Math::Euler(0.0f, 90.0f, 0.0f), Vectors::Forward, Vectors::Right},
        {"yaw turns right to back", Math::Euler(0.0f, 90.0f, 0.0f), Vectors::Right, -Vectors::Forward},
        {"negative pitch looks up", Math::Euler(-90.0f, 0.0f, 0.0f), Vectors::Forward, Vectors::Up},
        {"positive roll turns right to up", Math::Euler(0.0f, 0.0f, 90.0f), Vectors::Right, Vectors::Up},
        // x before y: pitching forward down first, the yaw then leaves it pointing down.
        {"Euler applies x before y", Math::Euler(90.0f, 90.0f, 0.0f), Vectors::Forward, -Vectors::Up},
        // z before y: the roll lays up onto -x first, the yaw then turns -x to forward.
        {"Euler applies z before y", Math::Euler(0.0f, 90.0f, 90.0f), Vectors::Up, Vectors::Forward},
        // z before x: the roll lays up onto -x, which the pitch leaves alone.
        {"Euler applies z before x", Math::Euler(90.0f, 0.0f, 90.0f), Vectors::Up, -Vectors::Right},
        {"Euler from a vector", Math::Euler(Vector3{90.0f, 90.0f, 0.0f}), Vectors::Forward, -Vectors::Up},
        {"zero axis is no turn", Math::AngleAxis(90.0f, Vectors::Zero), Vectors::Forward, Vectors::Forward},
        {"axis length does not scale the turn", Math::AngleAxis(90.0f, Vectors::Up * 7.0f), Vectors::Forward,
         Vectors::Right},
    };
    for (const auto& c : cases) {
        // The trace is added to failures raised inside ExpectNear too, which would otherwise not
        // tell the row.
        SCOPED_TRACE(c.name);
        ExpectNear(c.rotation * c.input, c.expected);
    }
}

TEST(MathRotation, SmallPositiveYawLeansTowardsRight) {
    // At 10 degrees x is about 0.17 and z about 0.98; a turn the other way would make x negative.
    const Vector3 turned = Math::Euler(0.0f, 10.0f, 0.0f) * Vectors::Forward;
    EXPECT_GT(turned.x, 0.0f);
    EXPECT_GT(turned.z, 0.0f);
}

// (a * b) * v equals a * (b * v), so the operand next to the vector acts first. Swapping the
// factors changes the result, as the two checks show.
TEST(MathRotation, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Math::AngleAxis(90.0f, Vectors::Up);
    const Quaternion pitch = Math::AngleAxis(90.0f, Vectors::Right);
    // Pitch first sends forward to down, which the yaw keeps; yaw first would give +x.
    ExpectNear((yaw * pitch) * Vectors::Forward, -Vectors::Up);
    ExpectNear((pitch * yaw) * Vectors::Forward, Vectors::Right);
}

TEST(MathRotation, InverseUndoesTheRotation) {
    // All three angles are in use and differ, so an inverse that undid only some of them would
    // show.
    const Quaternion q = Math::Euler(30.0f, -70.0f, 15.0f);
    const Vector3 v{0.3f, -2.0f, 5.0f};
    ExpectNear(Math::Inverse(q) * (q * v), v);
    ExpectSameRotation(q * Math::Inverse(q), engine::IdentityRotation());
}

// ---- LookRotation ----

struct LookCase {
    std::string name;
    Vector3 direction;
    Quaternion expected;
};

TEST(MathLookRotation, MatchesYawForHorizontalDirections) {
    // Yaw is measured from +z towards +x, so (1, 0, 1) gives 45 degrees. The last row leaves the
    // horizontal: (0, -1, 1) drops as far as it goes forward, which is a pitch of +45, as positive
    // pitch looks down.
    const std::vector<LookCase> cases{
        {"right", Vectors::Right, Math::Euler(0.0f, 90.0f, 0.0f)},
        {"left", -Vectors::Right, Math::Euler(0.0f, -90.0f, 0.0f)},
        {"forward", Vectors::Forward, engine::IdentityRotation()},
        {"back", -Vectors::Forward, Math::Euler(0.0f, 180.0f, 0.0f)},
        {"diagonal", Vector3{1.0f, 0.0f, 1.0f}, Math::Euler(0.0f, 45.0f, 0.0f)},
        {"length is ignored", Vector3{0.0f, 0.0f, 5.0f}, engine::IdentityRotation()},
        {"looking down", Vector3{0.0f, -1.0f, 1.0f}, Math::Euler(45.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRotation(Math::LookRotation(c.direction), c.expected);
    }
}

TEST(MathLookRotation, ZeroOrTinyDirectionGivesIdentity) {
    // A length of 1e-5 still counts as no direction, the same limit that Normalize is held to
    // below.
    for (Vector3 direction : {Vectors::Zero, Vector3{1e-6f, 0.0f, 0.0f}, Vector3{0.0f, -1e-5f, 0.0f}}) {
        const Quaternion q = Math::LookRotation(direction);
        EXPECT_EQ(q, engine::IdentityRotation());
    }
}

TEST(MathLookRotation, PointsForwardAlongDirectionAndKeepsRightLevel) {
    for (Vector3 direction : {Vector3{3.0f, 1.0f, -2.0f}, Vector3{-0.2f, -4.0f, 0.5f}, Vector3{0.0f, 0.3f, -1.0f}}) {
        // The three directions differ in x, so that number is enough to tell the row.
        SCOPED_TRACE(direction.x);
        const Quaternion q = Math::LookRotation(direction);
        // A rotation keeps length, so the turned forward can match only the normalized direction.
        ExpectNear(q * Vectors::Forward, Math::Normalize(direction));
        // A right axis without a y part means there is no roll.
        EXPECT_NEAR((q * Vectors::Right).y, 0.0f, Tolerance);
        // Rules out the upside-down answer, which also looks along the direction with its right
        // axis level.
        EXPECT_GT((q * Vectors::Up).y, 0.0f);
    }
}

TEST(MathLookRotation, UsesTheGivenUp) {
    // Forward stays put while up has to go to right, so this is a pure roll of -90 degrees about
    // z.
    const Quaternion q = Math::LookRotation(Vectors::Forward, Vectors::Right);
    ExpectNear(q * Vectors::Forward, Vectors::Forward);
    ExpectNear(q * Vectors::Up, Vectors::Right);
}

TEST(MathLookRotation, DirectionParallelToUpStillLooksAlongIt) {
    // An up that is zero or parallel to the direction says nothing about the roll, and its cross
    // product with the direction has no length to normalize. The loop therefore asks only for a
    // finite unit quaternion that looks the right way, and leaves the roll open.
    const std::vector<std::pair<Vector3, Vector3>> cases{
        {Vectors::Up, Vectors::Up},
        {-Vectors::Up * 3.0f, Vectors::Up},
        {Vectors::Right, Vectors::Right},
        {Vectors::Forward, -Vectors::Forward},
        {Vectors::Forward, Vectors::Zero},
    };
    for (const auto& [direction, up] : cases) {
        const Quaternion q = Math::LookRotation(direction, up);
        // Stops the test here, as NaN would only make the checks below fail as well.
        ASSERT_TRUE(IsFinite(q));
        // A quaternion turns a vector without distorting it only when its length is one.
        EXPECT_NEAR(glm::length(q), 1.0f, Tolerance);
        ExpectNear(q * Vectors::Forward, Math::Normalize(direction));
    }
    // Looking straight up is a pitch, not an arbitrary roll.
    ExpectSameRotation(Math::LookRotation(Vectors::Up), Math::Euler(-90.0f, 0.0f, 0.0f));
}

// About the world's up the look is worked out another way; it gives the same turns as the
// general one, which an up of another length takes.
TEST(MathLookRotation, AboutTheWorldsUpAgreesWithAnyOtherUpOfThatDirection) {
    // A fixed seed gives the same directions on every run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random{11};
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    // Directions near the hard spots: straight back, almost straight up, almost straight down, and
    // left with a trace of backward.
    std::vector<Vector3> directions{
        {0.0f, 0.0f, -1.0f}, {1e-3f, 1.0f, 0.0f}, {0.0f, -2.0f, 1e-4f}, {-3.0f, 0.0f, -1e-6f}};
    // Braces evaluate their elements from left to right, so x, y and z are drawn in that order.
    for (int i = 0; i < 200; ++i) directions.push_back({coordinate(random), coordinate(random), coordinate(random)});
    for (const Vector3& direction : directions) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{direction.x, direction.y, direction.z}));
        const Quaternion q = Math::LookRotation(direction);
        EXPECT_NEAR(glm::length(q), 1.0f, Tolerance);
        ExpectSameRotation(q, Math::LookRotation(direction, Vectors::Up * 2.0f));
    }
}

TEST(MathFromToRotation, TurnsOneDirectionOntoAnother) {
    // Only directions count, so the row with Up and twice Up must give no turn. The last two rows
    // are half turns, for which any axis at right angles would serve; the test checks where the
    // vector ends and not which axis was taken.
    const std::vector<std::pair<Vector3, Vector3>> cases{
        {Vectors::Forward, Vectors::Right},
        {Vector3{1.0f, 2.0f, 3.0f}, Vector3{-3.0f, 0.5f, 0.0f}},
        {Vectors::Up, Vectors::Up * 2.0f},
        {Vectors::Forward, -Vectors::Forward},
        {Vectors::Right, -Vectors::Right},
    };
    for (const auto& [from, to] : cases) {
        const Quaternion q = Math::FromToRotation(from, to);
        ASSERT_TRUE(IsFinite(q));
        ExpectNear(q * Math::Normalize(from), Math::Normalize(to));
    }
    // A zero vector has no direction to turn from, so the result is exactly the identity.
    EXPECT_EQ(Math::FromToRotation(Vectors::Zero, Vectors::Up), engine::IdentityRotation());
}

// ---- Vectors ----

TEST(MathVector, NormalizeGivesZeroAtOrBelowTheThreshold) {
    struct Case {
        std::string name;
        Vector3 v;
        bool zero;
    };
    // The limit applies to the length and not to single components: (5e-6, 5e-6, 5e-6) is about
    // 8.7e-6 long and gives zero. A length of exactly 1e-5 gives zero too.
    const std::vector<Case> cases{
        {"zero", Vectors::Zero, true},
        {"below", Vector3{0.5e-5f, 0.0f, 0.0f}, true},
        {"at", Vector3{1e-5f, 0.0f, 0.0f}, true},
        {"diagonal below", Vector3{5e-6f, 5e-6f, 5e-6f}, true},
        {"just above", Vector3{0.0f, 1.1e-5f, 0.0f}, false},
        {"unit", Vector3{0.0f, 0.0f, -1.0f}, false},
        {"long", Vector3{300.0f, -400.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 n = Math::Normalize(c.v);
        if (c.zero) {
            EXPECT_EQ(n, Vectors::Zero);
        } else {
            EXPECT_NEAR(Math::Magnitude(n), 1.0f, Tolerance);
            // Scaling the unit vector back by the old length must restore the input. The error
            // grows with that length, so the tolerance does too: for (300, -400, 0) it is 500 *
            // 1e-5 = 0.005.
            ExpectNear(n * Math::Magnitude(c.v), c.v, Math::Magnitude(c.v) * Tolerance);
        }
    }
}

TEST(MathVector, LerpClampsTheFactor) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 b{-3.0f, 6.0f, 3.0f};
    // Factors outside 0 to 1 act as the nearer end. At 0.25 x is 1 + 0.25 * (-4) = 0 and y is 2 +
    // 0.25 * 4 = 3.
    const std::vector<std::pair<float, Vector3>> cases{
        {-1.0f, a}, {0.0f, a}, {0.25f, Vector3{0.0f, 3.0f, 3.0f}}, {1.0f, b}, {2.5f, b},
    };
    for (const auto& [t, expected] : cases) {
        SCOPED_TRACE(t);
        ExpectNear(Math::Lerp(a, b, t), expected);
    }
    // The loop would accept a result merely close to b; at the end of a blend it has to be b
    // itself.
    EXPECT_EQ(Math::Lerp(a, b, 1.0f), b);
}

TEST(MathVector, MoveTowardsStepsWithoutOvershooting) {
    const Vector3 from{0.0f, 0.0f, 0.0f};
    const Vector3 to{0.0f, 0.0f, 10.0f};
    ExpectNear(Math::MoveTowards(from, to, 4.0f), Vector3{0.0f, 0.0f, 4.0f});
    // A step equal to the distance left, or longer, lands exactly on the target, so a caller may
    // test for arrival with ==.
    EXPECT_EQ(Math::MoveTowards(from, to, 10.0f), to);
    EXPECT_EQ(Math::MoveTowards(from, to, 25.0f), to);
    // There is no distance left and so no direction to divide out; the target must come back
    // unchanged.
    EXPECT_EQ(Math::MoveTowards(to, to, 1.0f), to);
    // A negative step is not clamped to zero: it moves away from the target.
    ExpectNear(Math::MoveTowards(from, to, -2.0f), Vector3{0.0f, 0.0f, -2.0f});
}

TEST(MathVector, ProjectOnPlaneRemovesTheNormalPart) {
    const Vector3 v{3.0f, -4.0f, 5.0f};
    // The normal need not have unit length. Here the dot product is -8 and the normal's squared
    // length 4, so -2 times the normal, (0, -4, 0), is taken away and (3, 0, 5) is left.
    ExpectNear(Math::ProjectOnPlane(v, Vectors::Up * 2.0f), Vector3{3.0f, 0.0f, 5.0f});
    const Vector3 slanted = Math::ProjectOnPlane(v, Vector3{1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(Math::Dot(slanted, Vector3{1.0f, 1.0f, 0.0f}), 0.0f, Tolerance);
    // A zero normal describes no plane, so nothing is removed.
    EXPECT_EQ(Math::ProjectOnPlane(v, Vectors::Zero), v);
}

TEST(MathVector, AngleBetweenVectorsInDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    // The angle is unsigned and ignores length, and a zero vector counts as 0 degrees from
    // anything.
    const std::vector<Case> cases{
        {Vectors::Forward, Vectors::Right, 90.0f},
        {Vectors::Forward, Vectors::Forward * 3.0f, 0.0f},
        {Vectors::Right, -Vectors::Right, 180.0f},
        {Vectors::Forward, Vector3{1.0f, 0.0f, 1.0f}, 45.0f},
        {Vectors::Zero, Vectors::Up, 0.0f},
    };
    for (const auto& c : cases) {
        // Near 180 neighbouring floats are about 1.5e-5 apart, so Tolerance would be finer than
        // the result can be.
        EXPECT_NEAR(Math::Angle(c.from, c.to), c.degrees, 1e-4f);
    }
}

// ---- Angle, interpolation and turning of rotations ----

TEST(MathRotationAngle, EqualRotationsAreZeroApart) {
    for (Quaternion q : {engine::IdentityRotation(), Math::Euler(30.0f, 45.0f, 60.0f),
                         Math::Euler(-170.0f, 5.0f, 90.0f), Math::LookRotation(Vector3{1.0f, -2.0f, 0.5f})}) {
        // Around zero this comparison is practically exact. A plain arccosine of the dot product
        // would not pass reliably: a dot one float step below 1 already reads as about 0.04
        // degrees.
        EXPECT_FLOAT_EQ(Math::Angle(q, q), 0.0f);
        EXPECT_FLOAT_EQ(Math::Angle(q, -q), 0.0f);  // the same orientation
    }
}

TEST(MathRotationAngle, RobustWhenTheDotIsSlightlyAboveOne) {
    const Quaternion q = Math::Euler(10.0f, 20.0f, 30.0f);
    // Scaling all four parts keeps the orientation but lifts the dot product to about 1.0001,
    // where an arccosine gives NaN.
    const Quaternion grown = q * 1.0001f;  // drift after many products
    // Guards the setup: with a dot of 1 or less the checks below would prove nothing.
    ASSERT_GT(glm::dot(q, grown), 1.0f);
    const float angle = Math::Angle(q, grown);
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_NEAR(angle, 0.0f, 1e-3f);
}

TEST(MathRotationAngle, MeasuresTheSmallestTurn) {
    struct Case {
        std::string name;
        Quaternion a;
        Quaternion b;
        float degrees;
    };
    // From 170 to -170 the turn passes through 180 and measures 20 degrees, not 340. In the tiny
    // row the dot product is only about 4e-9 below 1, which a float can't hold, so an angle taken
    // from the dot alone would read 0.
    const std::vector<Case> cases{
        {"opposite facing", Math::LookRotation(Vectors::Forward), Math::LookRotation(-Vectors::Forward), 180.0f},
        {"half turn about x", engine::IdentityRotation(), Math::Euler(180.0f, 0.0f, 0.0f), 180.0f},
        {"yaw difference", Math::Euler(0.0f, 30.0f, 0.0f), Math::Euler(0.0f, -60.0f, 0.0f), 90.0f},
        {"the short way round", Math::Euler(0.0f, 170.0f, 0.0f), Math::Euler(0.0f, -170.0f, 0.0f), 20.0f},
        {"tiny", engine::IdentityRotation(), Math::AngleAxis(0.01f, Vectors::Up), 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Math::Angle(c.a, c.b), c.degrees, 1e-3f);
        // The measure must not depend on which rotation comes first.
        EXPECT_NEAR(Math::Angle(c.b, c.a), c.degrees, 1e-3f);
    }
}

using Blend = Quaternion (*)(Quaternion, Quaternion, float);

// Lets one test body run over both ways of blending, which share the same contract for these
// checks.
struct BlendCase {
    std::string name;
    Blend blend;
};

// Lerp also exists for vectors; the type of the blend field picks the quaternion overload.
const std::vector<BlendCase> Blends{{"Lerp", &Math::Lerp}, {"Slerp", &Math::Slerp}};

TEST(MathRotationBlend, ClampsTheFactor) {
    const Quaternion a = Math::Euler(0.0f, 10.0f, 0.0f);
    const Quaternion b = Math::Euler(0.0f, 90.0f, 0.0f);
    // Halfway between yaws of 10 and 90 is 50 for both blends. At other fractions Lerp and Slerp
    // differ, so the table keeps to the ends and the middle.
    const std::vector<std::pair<float, Quaternion>> cases{
        {-1.0f, a}, {0.0f, a}, {0.5f, Math::Euler(0.0f, 50.0f, 0.0f)}, {1.0f, b}, {3.0f, b},
    };
    for (const auto& blend : Blends) {
        for (const auto& [t, expected] : cases) {
            SCOPED_TRACE(blend.name + " t=" + std::to_string(t));
            const Quaternion q = blend.blend(a, b, t);
            // The plain average of these two quaternions would be only about 0.94 long, so a blend
            // has to restore unit length.
            EXPECT_NEAR(glm::length(q), 1.0f, Tolerance);
            ExpectSameRotation(q, expected);
        }
    }
}

TEST(MathRotationBlend, TakesTheShorterArc) {
    const Quaternion a = engine::IdentityRotation();
    // The negated sign makes the dot product with a negative. A blend that ignored it would go the
    // 270 degrees round the other way and be at a yaw of -135 halfway.
    const Quaternion b = -Math::Euler(0.0f, 90.0f, 0.0f);  // same orientation, opposite sign
    for (const auto& blend : Blends) {
        SCOPED_TRACE(blend.name);
        ExpectSameRotation(blend.blend(a, b, 0.5f), Math::Euler(0.0f, 45.0f, 0.0f));
    }
}

TEST(MathRotationBlend, SlerpTurnsAtConstantSpeed) {
    const Quaternion a = engine::IdentityRotation();
    const Quaternion b = Math::Euler(0.0f, 120.0f, 0.0f);
    for (float t : {0.1f, 0.25f, 0.8f}) {
        // The angle covered grows in proportion to t: 12 degrees at 0.1, 30 at 0.25 and 96 at 0.8.
        EXPECT_NEAR(Math::Angle(a, Math::Slerp(a, b, t)), 120.0f * t, 1e-3f);
    }
}

TEST(MathRotation, RotateTowardsStepsByAtMostTheGivenAngle) {
    const Quaternion from = Math::Euler(0.0f, -30.0f, 0.0f);
    const Quaternion to = Math::Euler(0.0f, 60.0f, 0.0f);
    struct Case {
        float maxDegrees;
        Quaternion expected;
    };
    // The two yaws are 90 degrees apart. A step of 30 goes from -30 to 0, 500 stops at the target,
    // and -10 turns away to -40.
    const std::vector<Case> cases{
        {0.0f, from},
        {30.0f, Math::Euler(0.0f, 0.0f, 0.0f)},
        {90.0f, to},
        {500.0f, to},
        {-10.0f, Math::Euler(0.0f, -40.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxDegrees);
        ExpectSameRotation(Math::RotateTowards(from, to, c.maxDegrees), c.expected, 1e-4f);
    }
    // With no angle left there is nothing to divide the step by, and the target comes back
    // exactly.
    EXPECT_EQ(Math::RotateTowards(to, to, 5.0f), to);
}

}  // namespace
