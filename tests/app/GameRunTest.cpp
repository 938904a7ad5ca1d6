/*
 * Plays whole games inside the test process through GameRun, with output and errors caught in
 * string streams, and checks the printed lines, the exit code and the files left behind. Each test
 * prepares its own TestAssets folder first, because the run reads assets and save from there, and
 * looks at the streams and the save only after Run has returned. Bad input is driven by a table: a
 * case damages the folder, the run must end by itself, and the case names the exit code, the error
 * text and what must have become of the save. The stop flag handed to Run is fixed at 0 or 1, so
 * no test depends on a signal arriving.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/resources/Json.h"
#include "engine/storage/Storage.h"
#include "support/Deadline.h"
#include "support/ForgetScene.h"
#include "support/TestWorld.h"
#include "support/TextFile.h"

namespace {

// Plays with a fixed seed and returns everything printed to out. The checks are EXPECTs, so a
// failed run still hands its output to the caller, whose own messages can then show it.
std::string PlayHeadless(const TestAssets& assets, int levels) {
    RunOptions options;
    options.Levels = levels;
    options.AssetsFolder = assets.AssetsFolder().string();
    options.Seed = 7;
    std::ostringstream out;
    std::ostringstream err;
    // Run takes the type that a signal handler may set. Held at 0 it never asks for a stop, so the
    // run has to end through its level count.
    const volatile std::sig_atomic_t stop = 0;
    EXPECT_EQ(GameRun(options, out, err).Run(stop), 0);
    // The game's own warnings and errors go there too (an ad not ready); the run itself adds none.
    EXPECT_EQ(err.str().find("arena:"), std::string::npos) << err.str();
    return out.str();
}

// The line break pins the end of the line but not its beginning: "True" also matches a longer line
// that ends in "True", while "Level 1 won" does not match "Level 1 won again".
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(GameRun, PlaysThreeLevelsAndPrintsWhatAPlayerSees) {
    TestAssets assets;
    const std::string out = PlayHeadless(assets, 3);
    // Each line only has to be present somewhere. The panels follow the maximum health from 200 at
    // levels 1 and 2 to 220 at level 3, and to 250 on the panel after the last win, which is back
    // at level 1.
    for (const char* line : {"Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200", "Level 1 starts",
                             "HUD 00:05", "Countdown over", "HUD 00:01", "Level 1 won", "LEVEL END", "True",
                             "Panel Won: Level 2 | defeated 0 | total 0 | health 200 / 200", "Level 2 won",
                             "Panel Won: Level 3 | defeated 0 | total 0 | health 220 / 220", "Level 3 won",
                             "Panel RestartGame: Level 1 | defeated 0 | total 0 | health 250 / 250"})
        EXPECT_TRUE(Has(out, line)) << line << "\nin:\n" << out;
    EXPECT_LT(out.find("Level 1 won"), out.find("Level 2 starts"));
    // The run must stop at the number of levels asked for.
    EXPECT_EQ(out.find("Level 4"), std::string::npos);
}

// The result of a lost level comes after the popup delay; the run waits for it.
TEST(GameRun, ALostLastLevelStillPrintsItsResultAndTheDeadPanel) {
    TestAssets assets;
    // One point of health, no damage and no bullets: this player can defeat nobody, so the level
    // can only be lost and the count of defeated enemies stays 0.
    assets.Author("Resources/Data/Player/PlayerProperties_Frail.json", R"({"type": "PlayerProperties",
        "MaxHealth": 1, "Damage": 0, "AttackRange": 8.0, "AttackRateInSeconds": 0.25, "Speed": 4.5,
        "BulletNumberPerShot": 0, "BulletSpeed": 16.0})");
    // Level 2 gets the frail player and three enemies that spawn as soon as it starts.
    assets.Author("Resources/Data/Levels/Level_2.json", R"({"type": "LevelData",
        "PlayerProperties": "Data/Player/PlayerProperties_Frail", "DifficultyMultiplier": 0.5,
        "Waves": [{"EnemiesType": "Normal", "SpawnTimeAfterLevelStart": 0.0, "EnemyNumber": 3}]})");
    // Long enough for the enemies to reach the player from the farthest spawn point.
    std::string settings =
        *engine::Storage::ReadAllText((assets.AssetsFolder() / "Resources/Settings/GameSettings.json").string());
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    // Stops the test when the settings no longer hold this exact text; std::string::replace would
    // throw at npos.
    ASSERT_NE(settings.find(countdown), std::string::npos);
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 60");
    assets.Author("Resources/Settings/GameSettings.json", settings);
    // The save puts the game at level 2, not yet started, so the single level played is the
    // altered one. Its health of 200 is far above the frail player's maximum of 1.
    assets.WriteSave(
        R"({"CurrentLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0,
        "CurrentHealth": 200}, "PreviousLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": true,
        "DefeatedEnemiesNumber": 0, "CurrentHealth": 200}, "TotalDefeatedEnemiesNumber": 0})");

    const std::string out = PlayHeadless(assets, 1);
    const std::string dead = "Panel Dead: Level 2 | defeated 0 | total 0 | health 0 / 1\n";
    ASSERT_TRUE(Has(out, "Level 2 lost")) << out;
    // The three texts must come in this order: the loss, the result "False", then the Dead panel.
    EXPECT_LT(out.find("Level 2 lost"), out.find("False\n"));
    EXPECT_LT(out.find("False\n"), out.find(dead));
    // Compares the tail of the output, so nothing may be printed after the panel. The min keeps
    // the subtraction from wrapping below zero when the output is shorter than the expected line;
    // the whole output is then compared.
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), dead.size())), dead) << out;
}

// One level played from an empty data folder must leave a save that already names level 2, which
// is where the next run would pick up.
TEST(GameRun, ASecondRunStartsFromTheFirstOnesSave) {
    TestAssets assets;
    PlayHeadless(assets, 1);
    const auto saved = engine::Storage::ReadAllText(assets.SaveFile().string());
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"LevelNumber\": 2"), std::string::npos);
}

TEST(GameRun, ABrokenAssetFolderIsAClearError) {
    TestAssets assets;
    // The text breaks off inside an object, so the scene cannot be parsed at all. PlayHeadless is
    // no use here because it expects exit code 0.
    assets.Author("Scene/Arena.json", "{ not json");
    RunOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    std::ostringstream out;
    std::ostringstream err;
    const volatile std::sig_atomic_t stop = 0;
    EXPECT_EQ(GameRun(options, out, err).Run(stop), 1);
    EXPECT_NE(err.str().find("Arena.json: malformed JSON"), std::string::npos) << err.str();
}

TEST(GameRun, AStopEndsTheRunThroughTheQuitSave) {
    TestAssets assets;
    RunOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    std::ostringstream out;
    std::ostringstream err;
    // The flag is set before Run begins, so the run ends on the stop and not on a level count.
    // There was no save beforehand, so the file that exists afterwards was written by this run.
    const volatile std::sig_atomic_t stop = 1;
    EXPECT_EQ(GameRun(options, out, err).Run(stop), 0);
    EXPECT_TRUE(std::filesystem::exists(assets.SaveFile()));
}

// ---- Bad input: every case ends by itself, with one clear line, and loses nothing saved.

namespace fs = std::filesystem;

// Sets the member at `pointer` of an asset file of the test's folder to `value`.
void Edit(const TestAssets& assets, const std::string& file, const std::string& pointer, const engine::Json& value) {
    const fs::path path = assets.AssetsFolder() / file;
    engine::Json json = engine::Json::parse(ReadText(path));
    // The pointer walks objects by key and arrays by index, as in "/components/3/type". On a
    // non-const value this operator creates a missing member, so a misspelled pointer adds a field
    // and the case then fails for lack of its expected error line.
    json[engine::Json::json_pointer{pointer}] = value;
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // run reads it.
    std::ofstream(path) << json.dump(4);
}

// Replaces the first `from` in an asset file with `to`: for text that JSON cannot hold as a value.
void Replace(const TestAssets& assets, const std::string& file, const std::string& from, const std::string& to) {
    const fs::path path = assets.AssetsFolder() / file;
    std::string text = ReadText(path);
    const auto at = text.find(from);
    // An ASSERT in a helper leaves only the helper. The test goes on with the file unchanged, but
    // is already marked as failed.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    std::ofstream(path) << text.replace(at, from.size(), to);
}

// Nested(3) is "[[[]]]". At a depth of 100000 the first bracket beyond the limit of 128 is byte
// 129, which is the position the expected message names.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Relative to the assets folder, as Author, Edit and Replace take them; the expected lines join
// them to "{assets}/" to get the full path.
const std::string SETTINGS = "Resources/Settings/GameSettings.json";
const std::string LEVEL_1 = "Resources/Data/Levels/Level_1.json";
const std::string PLAYER_1 = "Resources/Data/Player/PlayerProperties_Level1.json";
const std::string ENEMY = "Resources/Data/Enemies/EnemyData_Normal.json";
const std::string ENEMY_TEMPLATE = "Templates/Enemy_Normal.json";

// What must have become of the save: not checked, still byte for byte VALUABLE_SAVE at its place,
// or moved to a name ending in ".damaged-1" with a fresh save in its stead.
enum class Kept { Nothing, InPlace, Aside };

// One row of the table. Damage runs against the test's own folder just before the game does, so
// rows cannot affect each other's files.
struct BadRunCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::function<void(const TestAssets&)> Damage;
    int ExitCode;
    // Exit 1: part of the last line, which begins "arena: ". Exit 0: part of exactly one error line.
    std::string Line;
    // Rows that write no save of their own leave this out, and the test then makes no check on the
    // save.
    Kept Save = Kept::Nothing;
};

void PrintTo(const BadRunCase& badCase, std::ostream* out) { *out << badCase.Name; }

void WriteValidSave(const TestAssets& assets) { assets.WriteSave(VALUABLE_SAVE); }

// Puts a valid save in place first and applies the damage on top, for rows that must show that an
// existing save survives.
template <typename F>
std::function<void(const TestAssets&)> WithSave(F damage) {
    return [damage](const TestAssets& assets) {
        WriteValidSave(assets);
        damage(assets);
    };
}

// The text is written as it stands, so it may be something no JSON library would produce, such as
// a number too large for a double.
std::function<void(const TestAssets&)> SaveText(const std::string& text) {
    return [text](const TestAssets& assets) { assets.WriteSave(text); };
}

std::function<void(const TestAssets&)> EditAsset(std::string file, std::string pointer, engine::Json value) {
    // Captured by copy: the returned function lives in a static table long after these parameters
    // are gone.
    return [=](const TestAssets& assets) { Edit(assets, file, pointer, value); };
}

// Changes the JSON of an asset file of the test's folder in place.
std::function<void(const TestAssets&)> ChangeAsset(std::string file, std::function<void(engine::Json&)> change) {
    // For changes that setting one value cannot express, such as erasing a member or swapping two
    // objects.
    return [=](const TestAssets& assets) {
        const fs::path path = assets.AssetsFolder() / file;
        engine::Json json = engine::Json::parse(ReadText(path));
        change(json);
        std::ofstream(path) << json.dump(4);
    };
}

const std::string SCENE = "Scene/Arena.json";
// Finds the component by position. The expected messages name the same place as
// "objects[4].components[1]", so reordering the scene's objects means changing both.
const std::string NAV_MESH_BUILDER = "/objects/4/components/1";

// Built once, on the first call, and kept for the whole run. The expected texts are the game's
// exact wording, including the offending value, so a change to a message or a limit has to be made
// here too.
const std::vector<BadRunCase>& BadRunCases() {
    using engine::Json;
    // In NavMeshBoxOfGigabytes the tile count follows from the box: 100000 / 5.33333 is 18750
    // tiles a side, one more for a box that does not line up with the tiles makes 18751, and 18751
    // x 18751 is 351600001. In TemporaryFileIsAFolder "{data}.tmp" is the save file's path with
    // ".tmp" added; the quit cannot write there, so the run ends with 1 and the old save must be
    // untouched.
    static const std::vector<BadRunCase> cases = {
        // The save file cannot be read, or holds no record: kept aside, the game plays fresh.
        {"SaveIsAFolder", [](const TestAssets& a) { fs::create_directories(a.SaveFile() / "inner"); }, 0,
         "Cannot read {data}: it is a folder; kept as", Kept::Aside},
        {"SaveIsAPipe",
         [](const TestAssets& a) {
             // The folder must exist before a pipe can be made in it. Opening a pipe for reading
             // blocks until someone opens it for writing, and nobody does here, so the game has to
             // notice the kind of file before it opens it that way.
             fs::create_directories(a.DataFolder());
             ::mkfifo(a.SaveFile().c_str(), 0644);
         },
         0, ": it is a pipe; kept as", Kept::Aside},
        {"SaveIsALinkLoop",
         [](const TestAssets& a) {
             fs::create_directories(a.DataFolder());
             // A link to itself can never be resolved, so whatever follows it fails, while the
             // link as such can still be renamed.
             fs::create_symlink(a.SaveFile(), a.SaveFile());
         },
         0, ": Too many levels of symbolic links; kept as", Kept::Aside},
        {"SaveIsDevZero",
         [](const TestAssets& a) {
             fs::create_directories(a.DataFolder());
             // Reading this device never reaches an end, so a load that reads until end of file
             // would not return.
             fs::create_symlink("/dev/zero", a.SaveFile());
         },
         0, ": it is a device; kept as", Kept::Aside},
        {"SaveHolds1e400", SaveText(R"({"TotalDefeatedEnemiesNumber": 1e400})"), 0,
         "number overflow parsing '1e400'; kept as", Kept::Aside},
        {"SaveHoldsMinus1e999", SaveText(R"({"TotalDefeatedEnemiesNumber": -1e999})"), 0,
         "number overflow parsing '-1e999'; kept as", Kept::Aside},
        {"SaveNested100000Deep", SaveText(Nested(100000)), 0, "nested deeper than 128 levels at byte 129; kept as",
         Kept::Aside},
        // Writes that fail: one error line each, the game goes on, the quit fails with its reason.
        {"TemporaryFileIsAFolder",
         WithSave([](const TestAssets& a) { fs::create_directories(fs::path{a.SaveFile()} += ".tmp"); }), 1,
         "Cannot save the progress at quit: Cannot create {data}.tmp: Is a directory", Kept::InPlace},
        {"DataFolderIsAFile", [](const TestAssets& a) { std::ofstream{a.DataFolder()}; }, 1,
         "Cannot save the progress at quit: Cannot create the folder {folder}: Not a directory"},
        {"DataFolderNameTooLong",
         [](const TestAssets& a) {
             // A single name of 300 characters is over the usual limit of 255 bytes, so the folder
             // cannot be created. The save then has nowhere to go and the quit must report it.
             engine::Storage::SetPersistentDataPath((a.DataFolder() / std::string(300, 'x')).string());
         },
         1, "Cannot save the progress at quit: Cannot create the folder {folder}: File name too long"},
        // Assets that leave the flow with no way on, found when the level starts.
        {"NoFirstLevel", [](const TestAssets& a) { fs::remove(a.AssetsFolder() / LEVEL_1); }, 1,
         "The game cannot go on: No level asset at Data/Levels/Level_1: {assets}/" + LEVEL_1 +
             " is missing or holds no LevelData."},
        {"MalformedLevel", [](const TestAssets& a) { a.Author(LEVEL_1, R"({"type": "LevelData", )"); }, 1,
         "The game cannot go on: {assets}/" + LEVEL_1 + ": malformed JSON"},
        {"MalformedPlayerProperties",
         [](const TestAssets& a) { a.Author(PLAYER_1, R"({"type": "PlayerProperties", "MaxHealth": )"); }, 1,
         "The game cannot go on: {assets}/" + LEVEL_1 + ": field 'PlayerProperties' refers to a bad asset: {assets}/" +
             PLAYER_1 + ": malformed JSON"},
        {"LevelNested100000Deep", [](const TestAssets& a) { a.Author(LEVEL_1, Nested(100000)); }, 1,
         "{assets}/" + LEVEL_1 + ": damaged JSON: nested deeper than 128 levels"},
        {"PlayerWithoutHealth", EditAsset(PLAYER_1, "/MaxHealth", 0), 1,
         PLAYER_1 + ": field 'MaxHealth' must be at least 1 (it is 0)"},
        {"PlayerAttacksEveryFrame", EditAsset(PLAYER_1, "/AttackRateInSeconds", 0), 1,
         PLAYER_1 + ": field 'AttackRateInSeconds' must be greater than 0 (it is 0)"},
        {"PlayerBackwards", EditAsset(PLAYER_1, "/Speed", -4.5), 1,
         PLAYER_1 + ": field 'Speed' must be at least 0 (it is -4.5)"},
        // Assets found wrong before anything runs.
        {"NoCountdown", EditAsset(SETTINGS, "/LevelSettings/LevelCountdownDurationInSeconds", 0), 1,
         "cannot assemble the arena: {assets}/" + SETTINGS +
             ": field 'LevelSettings.LevelCountdownDurationInSeconds' must be at least 1 (it is 0)"},
        {"CountdownOfMinusFive", EditAsset(SETTINGS, "/LevelSettings/LevelCountdownDurationInSeconds", -5), 1,
         "field 'LevelSettings.LevelCountdownDurationInSeconds' must be at least 1 (it is -5)"},
        {"NoLevels", EditAsset(SETTINGS, "/LevelSettings/MaxLevel", 0), 1,
         "field 'LevelSettings.MaxLevel' must be at least 1 (it is 0)"},
        {"SavesEveryFrame", EditAsset(SETTINGS, "/SaveSettings/SaveIntervalInSeconds", 0), 1,
         "field 'SaveSettings.SaveIntervalInSeconds' must be at least 1 (it is 0)"},
        {"EnemiesBackwards", EditAsset(SETTINGS, "/EnemySettings/BaseSpeed", -3), 1,
         "field 'EnemySettings.BaseSpeed' must be at least 0 (it is -3)"},
        {"PoolOfAMillion", EditAsset(SETTINGS, "/EnemySettings/PoolSettings/Properties/Normal/ExpansionSize", 1000000),
         1,
         "field 'EnemySettings.PoolSettings.Properties.Normal.ExpansionSize' must be from 1 to 10000 (it is 1000000)"},
        {"SettingsHold1e400", [](const TestAssets& a) { Replace(a, SETTINGS, "2.5", "1e400"); }, 1,
         "{assets}/" + SETTINGS + ": damaged JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"EnemyWithoutHealth", EditAsset(ENEMY, "/MaxHealth", 0), 1,
         ENEMY + ": field 'MaxHealth' must be at least 1 (it is 0)"},
        {"EnemyOfMinusHundredHealth", EditAsset(ENEMY, "/MaxHealth", -100), 1,
         ENEMY + ": field 'MaxHealth' must be at least 1 (it is -100)"},
        {"EnemyAttacksEveryFrame", EditAsset(ENEMY, "/AttackRateInSeconds", 0), 1,
         ENEMY + ": field 'AttackRateInSeconds' must be greater than 0 (it is 0)"},
        {"EnemyWithoutMass", EditAsset(ENEMY, "/Mass", 0), 1,
         ENEMY + ": field 'Mass' must be greater than 0 (it is 0)"},
        {"EnemyMassBeyondAFloat", [](const TestAssets& a) { Replace(a, ENEMY, "\"Mass\": 1.0", "\"Mass\": 1e39"); }, 1,
         ENEMY + ": field 'Mass' is out of range: 1e+39 does not fit in a 32-bit number"},
        {"TemplateOfAnUnknownComponent", EditAsset(ENEMY_TEMPLATE, "/components/3/type", "NoSuchComponent"), 1,
         ENEMY_TEMPLATE + ": field 'components[3].type' names an unknown component type 'NoSuchComponent'"},
        {"TemplateLinkToAMissingChild", EditAsset(ENEMY_TEMPLATE, "/components/0/_health", "NoSuchChild"), 1,
         ENEMY_TEMPLATE + ": field 'components[0]._health' names no object 'NoSuchChild'"},
        {"NoSpawnPoints", EditAsset("Scene/Arena.json", "/objects/2/components/0/_spawnPoints", Json::array()), 1,
         "Scene/Arena.json: field 'objects[2].components[0]._spawnPoints' must name at least one spawn point"},
        // Values that cannot mean anything: negative sizes and radii, rates that leave a loop
        // without a wait, numbers beyond a float, a box whose build would take gigabytes.
        {"EnemyCapsuleOfNegativeRadius", EditAsset(ENEMY_TEMPLATE, "/components/2/radius", -1), 1,
         ENEMY_TEMPLATE + ": field 'components[2].radius' must be at least 0 (it is -1)"},
        {"PlayerAgentOfNegativeRadius", EditAsset(SCENE, "/objects/5/components/1/radius", -1), 1,
         SCENE + ": field 'objects[5].components[1].radius' must be at least 0 (it is -1)"},
        {"EnemyAgentOfNegativeHeight", EditAsset(ENEMY_TEMPLATE, "/components/4/height", -2), 1,
         ENEMY_TEMPLATE + ": field 'components[4].height' must be at least 0 (it is -2)"},
        {"NavMeshBoxOfNoSize", EditAsset(SCENE, NAV_MESH_BUILDER + "/_navMeshBuildSize", Json::array({0, 2, 0})), 1,
         SCENE +
             ": field 'objects[4].components[1]._navMeshBuildSize' must hold numbers greater than 0 (it is [0, 2, 0])"},
        {"NavMeshBoxOfGigabytes", EditAsset(SCENE, NAV_MESH_BUILDER + "/_navMeshBuildSize", Json::array({1e5, 2, 1e5})),
         1,
         SCENE + ": field 'objects[4].components[1]._navMeshBuildSize' is too large: the box of 100000 x 100000 covers "
                 "up to "
                 "351600001 tiles of 5.33333 units, more than the 4096 a navigation mesh holds"},
        {"NavMeshBoxBeyondAFloat", EditAsset(SCENE, NAV_MESH_BUILDER + "/_navMeshBuildSize/0", 1e39), 1,
         SCENE + ": field 'objects[4].components[1]._navMeshBuildSize' is out of range: 1e+39 does not fit in a 32-bit "
                 "number"},
        {"NavMeshChecksWithoutAWait", EditAsset(SCENE, NAV_MESH_BUILDER + "/_updateRate", 0), 1,
         SCENE + ": field 'objects[4].components[1]._updateRate' must be greater than 0 (it is 0)"},
        {"NavMeshOfNoVoxels", EditAsset(SCENE, "/objects/4/components/0/voxelSize", 0), 1,
         SCENE + ": field 'objects[4].components[0].voxelSize' must be greater than 0 (it is 0)"},
        {"PathUpdatesEveryFrame", EditAsset(SETTINGS, "/EnemySettings/AgentSetDestinationMinRate", 0), 1,
         SETTINGS + ": field 'EnemySettings.AgentSetDestinationMinRate' must be greater than 0 (it is 0)"},
        {"NoHitTimeForAnAttack",
         ChangeAsset(SETTINGS, [](Json& json) { json["EnemySettings"]["HitTimePerAnimation"].erase("Attack1"); }), 1,
         "cannot assemble the arena: {assets}/" + SETTINGS +
             ": field 'EnemySettings.HitTimePerAnimation' has no entry for Attack1, the AttackType of {assets}/" +
             ENEMY + " (template Enemy_Normal)"},
        {"NoGameInstaller", ChangeAsset(SCENE, [](Json& json) { json["objects"].erase(0); }), 1,
         "cannot assemble the arena: {assets}/" + SCENE +
             ": the first object must hold the GameInstaller, which registers the game's services before any other "
             "component "
             "starts; the scene has none"},
        {"GameInstallerNotFirst",
         ChangeAsset(SCENE, [](Json& json) { std::swap(json["objects"][0], json["objects"][1]); }), 1,
         SCENE + ": the first object must hold the GameInstaller, which registers the game's services before any other "
                 "component starts; it is on 'GameInstaller'"},
    };
    return cases;
}

// "{assets}", "{data}" and "{folder}" in a case's line stand for the test's asset folder, save
// file and persistent data folder.
std::string Expand(const std::string& line, const TestAssets& assets) {
    // The data path is read at the time of the call, which comes after the damage and the run. For
    // DataFolderNameTooLong it is therefore the overlong folder and not the one TestAssets made.
    return Substitute(line, {{"{assets}", assets.AssetsFolder().string()},
                             {"{data}", assets.SaveFile().string()},
                             {"{folder}", engine::Storage::PersistentDataPath()}});
}

// One level of the assets, seed 7, without the game's information lines.
RunOptions OneQuietLevel(const TestAssets& assets) {
    // The tests below count or compare the lines in the error stream and look at the first line
    // printed, so extra information lines would break them.
    RunOptions options;
    options.Levels = 1;
    options.AssetsFolder = assets.AssetsFolder().string();
    options.Seed = 7;
    options.Quiet = true;
    return options;
}

class BadRun : public ::testing::TestWithParam<BadRunCase> {};

TEST_P(BadRun, EndsByItselfWithOneClearLineAndLosesNothing) {
    const BadRunCase& badCase = GetParam();
    TestAssets assets;
    // The damage must be done before the run, and for some rows it also changes the data path that
    // the run will use.
    badCase.Damage(assets);
    const RunOptions options = OneQuietLevel(assets);
    std::ostringstream out;
    std::ostringstream err;
    const volatile std::sig_atomic_t stop = 0;
    int exitCode = -1;
    {
        // The deadline covers the run alone and carries the row's name, so a game that hangs can
        // be traced to its row.
        const Deadline deadline{std::chrono::seconds{120}, badCase.Name};
        exitCode = GameRun(options, out, err).Run(stop);
    }
    const std::string line = Expand(badCase.Line, assets);
    const std::vector<std::string> lines = LinesOf(err.str());
    EXPECT_EQ(exitCode, badCase.ExitCode) << err.str();
    if (badCase.ExitCode != 0) {
        // A failing run may print other errors on the way, for instance one for each save that
        // failed. Only the last line has to give the reason, and it must come from the run itself,
        // hence the "arena: " at its start.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("arena: ", 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(line), std::string::npos) << lines.back() << "\nnot: " << line;
    } else {
        // A run that recovers must say so in exactly one line: none would hide the damage from the
        // player, and two would mean it was reported again. With exit code 0 the run itself must
        // not report an error, so "arena:" may not appear.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(line) != std::string::npos; }),
                  1)
            << err.str() << "\nnot once: " << line;
        EXPECT_EQ(err.str().find("arena:"), std::string::npos) << err.str();
    }
    if (badCase.Save == Kept::InPlace) {
        // Compared as text and not as a record, so even a rewrite with the same values would fail.
        EXPECT_EQ(ReadText(assets.SaveFile()), VALUABLE_SAVE);
    }
    if (badCase.Save == Kept::Aside) {
        // Looks at the entry itself and does not follow it. The row with the link loop leaves a
        // link that cannot be resolved, and a plain exists would fail on it. The += works on a
        // temporary copy of the path.
        EXPECT_TRUE(fs::exists(fs::symlink_status(fs::path{assets.SaveFile()} += ".damaged-1")));
        // The folder, pipe or link must have made way for an ordinary file, or the new progress
        // would have nowhere to go.
        EXPECT_TRUE(fs::is_regular_file(assets.SaveFile())) << "the fresh progress is saved at the quit";
    }
}

INSTANTIATE_TEST_SUITE_P(GameRun, BadRun, ::testing::ValuesIn(BadRunCases()),
                         [](const auto& info) { return std::string{info.param.Name}; });

// A save that holds a record keeps what of the player's progress it holds: the first panel
// shows it, the file is not moved aside, and each value its field cannot take is one warning.
TEST(GameRun, ASaveRecordKeepsTheProgressItHolds) {
    // Local to this test, since these rows need the first panel and the exact warning where
    // BadRunCase has an exit code and the fate of the save.
    struct Case {
        const char* Name;
        std::string Save;
        std::string FirstPanel;
        std::string Warning;  // part of the one warning line about the save; none when empty
    };
    // Builds a whole record around the members under test; the previous level is the same in each.
    // The second argument must be some member, because a comma stands before it: the row without a
    // total passes "Version" to keep the JSON valid.
    const auto record = [](const std::string& current, const std::string& total) {
        return R"({"CurrentLevelProgress": {)" + current + R"(}, "PreviousLevelProgress": {"LevelNumber": 3,
            "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": 12, "CurrentHealth": 150}, )" + total + "}";
    };
    // A missing member and a bad one are treated differently. Health left out is shown as 0 of 200
    // without a word, while a count of -4 falls back to 0 with a warning. Level 0 falls back to
    // level 1, and the panel becomes FirstStart, yet the total of 97 is kept.
    const Case cases[] = {
        {"health left out at level 3, 97 in all",
         record(R"("LevelNumber": 3, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0)",
                R"("TotalDefeatedEnemiesNumber": 97)"),
         "Panel StartWithNextLevel: Level 3 | defeated 0 | total 97 | health 0 / 200", ""},
        {"the total left out",
         record(R"("LevelNumber": 3, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0, "CurrentHealth": 200)",
                R"("Version": 2)"),
         "Panel StartWithNextLevel: Level 3 | defeated 0 | total 0 | health 200 / 200", ""},
        {"a negative count in a level under way",
         record(R"("LevelNumber": 2, "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": -4, "CurrentHealth": 180)",
                R"("TotalDefeatedEnemiesNumber": 77)"),
         "Panel Continue: Level 2 | defeated 0 | total 77 | health 180 / 200",
         "field 'CurrentLevelProgress.DefeatedEnemiesNumber' must be at least 0 (it is -4); it keeps its default, 0"},
        {"a negative total",
         record(R"("LevelNumber": 2, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0, "CurrentHealth": 200)",
                R"("TotalDefeatedEnemiesNumber": -1)"),
         "Panel StartWithNextLevel: Level 2 | defeated 0 | total 0 | health 200 / 200",
         "field 'TotalDefeatedEnemiesNumber' must be at least 0 (it is -1); it keeps its default, 0"},
        {"level 0",
         record(R"("LevelNumber": 0, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0, "CurrentHealth": 200)",
                R"("TotalDefeatedEnemiesNumber": 97)"),
         "Panel FirstStart: Level 1 | defeated 0 | total 97 | health 200 / 200",
         "field 'CurrentLevelProgress.LevelNumber' must be at least 1 (it is 0); it keeps its default, 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ForgetScene forget;  // each run starts up the game afresh
        // A new folder for each row, so the save written at the end of one run is not loaded by
        // the next.
        TestAssets assets;
        assets.WriteSave(c.Save);
        const RunOptions options = OneQuietLevel(assets);
        std::ostringstream out;
        std::ostringstream err;
        const volatile std::sig_atomic_t stop = 0;
        EXPECT_EQ(GameRun(options, out, err).Run(stop), 0) << err.str();
        const std::vector<std::string> lines = LinesOf(out.str());
        ASSERT_FALSE(lines.empty());
        // The first line is printed before any play, so it shows the progress as it was loaded.
        EXPECT_EQ(lines.front(), c.FirstPanel);
        EXPECT_FALSE(fs::exists(fs::path{assets.SaveFile()} += ".damaged-1"));
        const std::string warning =
            c.Warning.empty() ? "" : "warning: " + assets.SaveFile().string() + ": " + c.Warning;
        // The whole error output is compared, so a row without a warning demands that nothing at
        // all is written there, and the others allow just the one line.
        EXPECT_EQ(LinesOf(err.str()), warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning});
    }
}

TEST(GameRun, APlantedLinkAtTheTemporaryFileIsNeverWrittenThrough) {
    TestAssets assets;
    WriteValidSave(assets);
    // The file lies beside the data folder and not in it, so the game has no reason of its own to
    // touch it.
    const fs::path victim = assets.DataFolder().parent_path() / "victim";
    std::ofstream(victim) << "precious";
    // Opening the temporary name for writing in the ordinary way would follow the link and empty
    // the file it points to. The save has to be written without going through it.
    fs::create_symlink(victim, fs::path{assets.SaveFile()} += ".tmp");
    // This also demands exit code 0 and no error from the run itself, so giving up on the save
    // because of the link would not pass either.
    PlayHeadless(assets, 1);
    EXPECT_EQ(ReadText(victim), "precious");
    // The total from the valid save must still be in the save after the run.
    EXPECT_NE(ReadText(assets.SaveFile()).find("\"TotalDefeatedEnemiesNumber\": 77"), std::string::npos);
}

}  // namespace
