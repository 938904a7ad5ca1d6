#include "Extensions/Extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

struct Case {
    int Seconds;
    const char* Expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Seconds; }

class GetTimeFormatInSeconds : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(GetTimeFormatInSeconds, FormatsMinutesAndSeconds) {
    EXPECT_EQ(Extensions::GetTimeFormatInSeconds(GetParam().Seconds), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Countdown, GetTimeFormatInSeconds,
                         ::testing::Values(Case{0, "00:00"}, Case{1, "00:01"}, Case{59, "00:59"}, Case{60, "01:00"},
                                           Case{125, "02:05"}, Case{180, "03:00"}, Case{3599, "59:59"},
                                           Case{6000, "100:00"}, Case{INT_MAX, "35791394:07"}));

// Each part is truncated toward zero and keeps its own sign.
INSTANTIATE_TEST_SUITE_P(Negative, GetTimeFormatInSeconds,
                         ::testing::Values(Case{-5, "00:-05"}, Case{-59, "00:-59"}, Case{-60, "-01:00"},
                                           Case{-65, "-01:-05"}, Case{-6000, "-100:00"},
                                           Case{INT_MIN, "-35791394:-08"}));
