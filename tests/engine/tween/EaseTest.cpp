/*
 * Checks easing curves by value, first against a table of samples, then at both ends of the
 * progress range and beyond them. Both tests go through Evaluate alone and print the curve's enum
 * number on failure.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

TEST(TweenEase, CurvesAtSamplePoints) {
    struct Case {
        Ease Curve;
        float T;
        float Expected;
    };
    // OutQuart at 0.25 is 1 - 0.75^4 = 1 - 0.31640625 = 0.68359375, and InOutQuart at 0.25 is 8 *
    // 0.25^4 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::Linear, 0.5f, 0.5f},
        {Ease::OutQuart, 0.25f, 0.68359375f}, {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::OutQuart, 0.75f, 0.99609375f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::InOutQuart, 0.25f, 0.03125f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Evaluate(c.Curve, c.T), c.Expected) << static_cast<int>(c.Curve) << " at " << c.T;
}

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndClampsProgress) {
    for (Ease curve : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                       Ease::InQuart, Ease::OutQuart, Ease::InOutQuart}) {
        EXPECT_FLOAT_EQ(Evaluate(curve, 0.0f), 0.0f) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(Evaluate(curve, 1.0f), 1.0f) << static_cast<int>(curve);
        // Progress outside 0..1 takes the value of the nearer end, so a last step past the
        // duration cannot carry a tween beyond its target.
        EXPECT_FLOAT_EQ(Evaluate(curve, -0.5f), 0.0f) << static_cast<int>(curve);
        EXPECT_FLOAT_EQ(Evaluate(curve, 1.5f), 1.0f) << static_cast<int>(curve);
    }
}

}  // namespace
