/*
 * Checks the engine's random generator for repeatable sequences, for bounds that hold and for a
 * rough spread. The generator's state is static and shared, so each test sets a seed before it
 * draws and does not depend on what ran earlier. Spread is judged over many draws with wide
 * limits, so the tests do not rely on exact values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"

namespace {

using engine::Random;
using engine::Vector3;

// Enough to reach each value of a small range: one of five is missed with a chance of only 0.8 to
// the power of 2000.
constexpr int Draws = 2000;

// A mix of every kind of draw, so determinism covers all of them and their interleaving.
std::vector<float> Sequence(std::uint32_t seed) {
    Random::SetSeed(seed);
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(Random::Value());
        values.push_back(Random::Range(-3.0f, 8.0f));
        values.push_back(static_cast<float>(Random::Range(0, 7)));
        const Vector3 p = Random::InsideUnitSphere();
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    return values;
}

TEST(Random, SameSeedRepeatsTheSequence) {
    EXPECT_EQ(Sequence(1234), Sequence(1234));
    EXPECT_EQ(Sequence(0), Sequence(0));
    EXPECT_NE(Sequence(1234), Sequence(1235));
}

TEST(Random, ReseedingRestartsTheSequence) {
    const std::vector<float> first = Sequence(99);
    Random::Value();  // state moved on
    EXPECT_EQ(Sequence(99), first);
}

TEST(Random, ValueStaysInsideZeroToOneAndSpreads) {
    Random::SetSeed(7);
    int low = 0;
    for (int i = 0; i < Draws; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        if (v < 0.5f) ++low;
    }
    // An even spread puts about 1000 of the 2000 draws below 0.5; more than 666 and fewer than
    // 1333 are accepted.
    EXPECT_GT(low, Draws / 3);
    EXPECT_LT(low, Draws * 2 / 3);
}

TEST(Random, FloatRangeStaysInsideItsBounds) {
    struct Case {
        float min;
        float max;
    };
    // Equal bounds must give that very value, and reversed ones such as 2 and -2 must still stay
    // between the two.
    const std::vector<Case> cases{{0.0f, 1.0f}, {-5.0f, 5.0f}, {100.0f, 100.5f}, {3.0f, 3.0f}, {2.0f, -2.0f}};
    Random::SetSeed(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        for (int i = 0; i < Draws; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, IntRangeExcludesTheMaximum) {
    struct Case {
        int min;
        int maxExclusive;
        std::set<int> expected;  // every value the draws should reach
    };
    const std::vector<Case> cases{
        {0, 5, {0, 1, 2, 3, 4}},
        {-2, 2, {-2, -1, 0, 1}},
        {5, 6, {5}},
        {5, 5, {5}},   // empty range gives min
        {5, 2, {5}},   // reversed range gives min
    };
    Random::SetSeed(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
        std::set<int> seen;
        for (int i = 0; i < Draws; ++i) seen.insert(Random::Range(c.min, c.maxExclusive));
        // Comparing whole sets catches both a value outside the range and one that is never drawn.
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Random, IntRangeHandlesTheWidestSpan) {
    Random::SetSeed(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < Draws; ++i) {
        // This range holds 2^32 - 1 values, so max - min computed as an int would overflow.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random::SetSeed(21);
    Vector3 sum{0.0f};
    int outerShell = 0;
    for (int i = 0; i < Draws; ++i) {
        const Vector3 p = Random::InsideUnitSphere();
        const float length = engine::Math::Magnitude(p);
        ASSERT_LE(length, 1.0f);
        if (length > 0.9f) ++outerShell;  // 27% of a uniform ball's volume
        sum += p;
    }
    const Vector3 mean = sum / static_cast<float>(Draws);
    EXPECT_LT(engine::Math::Magnitude(mean), 0.1f);
    // 27% of 2000 is about 542. Scaling a random direction by an evenly drawn radius would put
    // only 10% in the shell, about 200, and fail here.
    EXPECT_GT(outerShell, Draws / 6);
    EXPECT_LT(outerShell, Draws * 2 / 5);
}

}  // namespace
