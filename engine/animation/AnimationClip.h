#pragma once

#include <string>

namespace engine {

// A clip of an animator controller as the game sees it: its name and its length at speed 1.
struct AnimationClip {
    std::string Name;
    float Length = 0.0f;  // seconds
};

}  // namespace engine
