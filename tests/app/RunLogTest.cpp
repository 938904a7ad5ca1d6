/*
 * Sends repeated messages through the engine's static log while a RunLog on two string streams is
 * alive, and checks that a repeated warning or error is written once and then only counted, while
 * information lines go to the other stream each time.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RunLog.h"
#include "engine/log/Log.h"

namespace {

// A failure that comes back at every save of a run is one line, and a count at the end.
TEST(RunLog, AWarningOrErrorThatComesAgainIsCountedAndSummedUpAtTheEnd) {
    std::ostringstream out;
    std::ostringstream err;
    RunLog log{out, err, false};
    for (int i = 0; i < 114; ++i) engine::Log::Error("Cannot save the progress: the disk is full");
    engine::Log::Warning("An ad is not ready");
    engine::Log::Warning("An ad is not ready");
    engine::Log::Error("Something else");
    engine::Log::Info("Level 1 starts");
    engine::Log::Info("Level 1 starts");
    EXPECT_EQ(err.str(),
              "error: Cannot save the progress: the disk is full\n"
              "warning: An ad is not ready\n"
              "error: Something else\n");
    EXPECT_EQ(out.str(), "Level 1 starts\nLevel 1 starts\n") << "information lines are what a player sees, each time";

    // The first of the 114 equal errors was printed, which leaves 113 to report; the second
    // warning leaves 1 and the singular "time". "Something else" came once, so it gets no line
    // here.
    log.PrintRepeats();
    EXPECT_EQ(err.str(),
              "error: Cannot save the progress: the disk is full\n"
              "warning: An ad is not ready\n"
              "error: Something else\n"
              "error: (113 more times) Cannot save the progress: the disk is full\n"
              "warning: (1 more time) An ad is not ready\n");
}

}  // namespace
