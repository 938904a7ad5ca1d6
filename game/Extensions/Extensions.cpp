#include "Extensions/Extensions.h"

#include <fmt/format.h>

namespace {

// "{0:00}": at least two digits, the minus sign in front of the padding.
std::string TwoDigits(int value) {
    return value < 0 ? fmt::format("-{:02}", -value) : fmt::format("{:02}", value);
}

}  // namespace

std::string Extensions::GetTimeFormatInSeconds(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return TwoDigits(minutes) + ":" + TwoDigits(rest);
}
