/*
 * Holds fixed names and one layer number as compile-time constants, grouped in structs whose
 * deleted constructors keep them from being instantiated.
 */
#pragma once

#include <string_view>

// Constants shared across the game.
struct GlobalVariables {
    GlobalVariables() = delete;

    static constexpr std::string_view SAVE_DATA_FILE_NAME = "PlayerData";
    static constexpr std::string_view LEVEL_DATA_RESOURCE_PATH = "Data/Levels";
    static constexpr std::string_view LEVEL_DATA_PREFIX = "Level_";
    static constexpr std::string_view SETTINGS_RESOURCE_PATH = "Settings";
    static constexpr std::string_view UI_PANELS_RESOURCE_PATH = "Prefabs/UI/Panels";
    static constexpr std::string_view UI_PANELS_PREFIX = "UIPanel_";

    struct Layers {
        Layers() = delete;
        // A layer name, unlike ENEMY below, which is a layer index.
        static constexpr std::string_view PLAYER = "Player";
        // The mask is 1 << 6 = 64; the bare 6 used as a mask would select layers 1 and 2 instead.
        static constexpr int ENEMY = 6;  // enemy colliders lie here; queries use the mask 1 << ENEMY
    };

    struct Tags {
        Tags() = delete;
        static constexpr std::string_view PLAYER = "Player";
        static constexpr std::string_view ENEMY = "Enemy";
        static constexpr std::string_view BULLET = "Bullet";
    };
};
