/*
 * Plays the game through HeadlessRun and checks what a caller can observe: the exit code, the text
 * on the two streams and the save file. Each test builds its own TestAssets, changes data or save
 * files in it where the case needs that, and points HeadlessOptions at its folder before Run.
 * PlayHeadless is the shared path for runs that should succeed. The tests of a broken folder and
 * of a stop call HeadlessRun themselves, as they need another exit code or stop flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>

#include "Scene/HeadlessRun.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace {

std::string PlayHeadless(const TestAssets& assets, int levels) {
    HeadlessOptions options;
    options.Levels = levels;
    options.AssetsFolder = assets.AssetsFolder().string();
    options.Seed = 7;
    std::ostringstream out;
    std::ostringstream err;
    const volatile std::sig_atomic_t stop = 0;
    // EXPECT and not ASSERT: a fatal assertion does a bare return, which does not compile in a
    // function that returns a string.
    EXPECT_EQ(HeadlessRun(options, out, err).Run(stop), 0);
    // The game's own warnings and errors go there too (an ad not ready); the run itself adds none.
    EXPECT_EQ(err.str().find("arena:"), std::string::npos) << err.str();
    return out.str();
}

// The added newline ties the match to the end of a line, so "HUD 00:0" would not pass for "HUD
// 00:05"; the start of the line is left open.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(HeadlessRun, PlaysThreeLevelsAndPrintsWhatAPlayerSees) {
    TestAssets assets;
    const std::string out = PlayHeadless(assets, 3);
    for (const char* line : {"Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200", "Level 1 starts",
                             "HUD 00:05", "Countdown over", "HUD 00:01", "Level 1 won", "LEVEL END", "True",
                             "Panel Won: Level 2 | defeated 0 | total 0 | health 200 / 200", "Level 2 won",
                             "Panel Won: Level 3 | defeated 0 | total 0 | health 220 / 220", "Level 3 won",
                             "Panel RestartGame: Level 1 | defeated 0 | total 0 | health 250 / 250"})
        EXPECT_TRUE(Has(out, line)) << line << "\nin:\n" << out;
    EXPECT_LT(out.find("Level 1 won"), out.find("Level 2 starts"));
    EXPECT_EQ(out.find("Level 4"), std::string::npos);
}

// The result of a lost level comes after the popup delay; the run waits for it.
TEST(HeadlessRun, ALostLastLevelStillPrintsItsResultAndTheDeadPanel) {
    TestAssets assets;
    assets.Author("Resources/Data/Player/PlayerProperties_Frail.json", R"({"type": "PlayerProperties",
        "MaxHealth": 1, "Damage": 0, "AttackRange": 8.0, "AttackRateInSeconds": 0.25, "Speed": 4.5,
        "BulletNumberPerShot": 0, "BulletSpeed": 16.0})");
    assets.Author("Resources/Data/Levels/Level_2.json", R"({"type": "LevelData",
        "PlayerProperties": "Data/Player/PlayerProperties_Frail", "DifficultyMultiplier": 0.5,
        "Waves": [{"EnemiesType": "Normal", "SpawnTimeAfterLevelStart": 0.0, "EnemyNumber": 3}]})");
    // Long enough for the enemies to reach the player from the farthest spawn point.
    std::string settings = *engine::Storage::ReadAllText((assets.AssetsFolder() / "Resources/Settings/GameSettings.json").string());
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    // Without this check a changed settings text would make replace throw out_of_range, as find
    // would give it npos.
    ASSERT_NE(settings.find(countdown), std::string::npos);
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 60");
    assets.Author("Resources/Settings/GameSettings.json", settings);
    assets.WriteSave(R"({"CurrentLevelProgress": {"LevelNumber": 2, "CurrentHealth": 200}})");

    const std::string out = PlayHeadless(assets, 1);
    const std::string dead = "Panel Dead: Level 2 | defeated 0 | total 0 | health 1 / 1\n";
    ASSERT_TRUE(Has(out, "Level 2 lost")) << out;
    EXPECT_LT(out.find("Level 2 lost"), out.find("False\n"));
    // Closes the chain lost, "False", panel: if "False" were absent, its npos would pass the
    // comparison above but fail here.
    EXPECT_LT(out.find("False\n"), out.find(dead));
    // The panel must be the very last output. The min keeps the start at 0 when the output is
    // shorter than the expected text; a plain subtraction would wrap round and make substr throw.
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), dead.size())), dead) << out;
}

TEST(HeadlessRun, ASecondRunStartsFromTheFirstOnesSave) {
    TestAssets assets;
    PlayHeadless(assets, 1);
    const auto saved = engine::Storage::ReadAllText(assets.SaveFile().string());
    ASSERT_TRUE(saved.has_value());
    // Winning level 1 moves the saved progress on to level 2, which is where a later run would
    // pick up.
    EXPECT_NE(saved->find("\"LevelNumber\": 2"), std::string::npos);
}

TEST(HeadlessRun, ABrokenAssetFolderIsAClearError) {
    TestAssets assets;
    assets.Author("Scene/Arena.json", "{ not json");
    HeadlessOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    std::ostringstream out;
    std::ostringstream err;
    const volatile std::sig_atomic_t stop = 0;
    EXPECT_EQ(HeadlessRun(options, out, err).Run(stop), 1);
    EXPECT_NE(err.str().find("Arena.json: malformed JSON"), std::string::npos) << err.str();
}

TEST(HeadlessRun, AStopEndsTheRunThroughTheQuitSave) {
    TestAssets assets;
    HeadlessOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    std::ostringstream out;
    std::ostringstream err;
    // The flag is already set before Run begins, so the run meets the request at once; it still
    // has to return 0 and leave a save file.
    const volatile std::sig_atomic_t stop = 1;
    EXPECT_EQ(HeadlessRun(options, out, err).Run(stop), 0);
    EXPECT_TRUE(std::filesystem::exists(assets.SaveFile()));
}

}  // namespace
