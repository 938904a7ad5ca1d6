/*
 * Numbers the panel types from 0 to 5 and declares their name lookup.
 */
#pragma once

#include <cstdint>
#include <string_view>

enum class UIPanelType : std::int32_t {
    FirstStart = 0,
    StartWithNextLevel = 1,
    Won = 2,
    Dead = 3,
    Continue = 4,
    RestartGame = 5,
};

std::string_view EnumName(UIPanelType type);
