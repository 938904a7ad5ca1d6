#pragma once

#include <string>

namespace engine {

// What a rewarded ad grants once its viewer has watched it.
struct Reward {
    std::string Type;
    double Amount = 0.0;
    bool operator==(const Reward&) const = default;
};

}  // namespace engine
