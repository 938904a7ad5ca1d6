#pragma once

#include <string>

// Small helpers shared by the game.
class Extensions {
public:
    Extensions() = delete;

    // Whole seconds as "mm:ss" ("{0:00}:{1:00}"), truncating toward zero: 125 gives "02:05",
    // 6000 gives "100:00", and each negative part keeps its sign before its padded digits,
    // so -65 gives "-01:-05".
    static std::string GetTimeFormatInSeconds(int seconds);
};
