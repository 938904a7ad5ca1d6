#include "Utilities/GlobalVariables.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

// The names and the layer are shared with authored data and the save folder.
TEST(GlobalVariables, LevelAssetPathAndEnemyMaskMatchTheAuthoredData) {
    EXPECT_EQ(
        fmt::format("{0}/{1}{2}", GlobalVariables::LEVEL_DATA_RESOURCE_PATH, GlobalVariables::LEVEL_DATA_PREFIX, 1),
        "Data/Levels/Level_1");
    EXPECT_EQ(GlobalVariables::SAVE_DATA_FILE_NAME, "PlayerData");
    EXPECT_EQ(1 << GlobalVariables::Layers::ENEMY, 64);
}
