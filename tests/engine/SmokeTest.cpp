/*
 * Ticks a new engine once and expects one counted frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, EngineTicks) {
    engine::Engine e;
    e.Tick(1.0f / 60.0f);
    EXPECT_EQ(e.GetClock().FrameCount(), 1);
}
