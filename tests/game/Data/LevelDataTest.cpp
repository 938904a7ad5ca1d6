/*
 * Checks level assets: the player they refer to, their difficulty and their list of waves. One
 * fixture loads the packaged levels together with the game settings and tests whether they are
 * playable and grow harder; the other writes its own levels, along with the player and enemy
 * assets they refer to, and tests what the loader accepts, fills in or rejects. The loader takes
 * wave times and counts largely as authored, so sensible order and numbers are enforced for the
 * shipped levels by the first group. Errors have to lead with the level's file, even when the
 * fault lies in an asset it refers to.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <vector>

#include "Data/LevelData.h"
#include "Settings/GameSettings.h"
#include "Utilities/GlobalVariables.h"
#include "game/Data/AssetFolder.h"
#include "game/Settings/PoolTemplates.h"
#include "support/ThrownMessage.h"

namespace {

// LevelPath(1) has to come out as Data/Levels/Level_1, because the tests below write their files
// under that literal path. A change to either constant would leave those files unfound. The number
// is not padded, so level 10 ends in Level_10.
std::string LevelPath(int number) {
    // The path the level system loads.
    return fmt::format("{0}/{1}{2}", GlobalVariables::LEVEL_DATA_RESOURCE_PATH, GlobalVariables::LEVEL_DATA_PREFIX,
                       number);
}

// Members are built in the order they are declared, and that order matters: the settings can be
// loaded from the packaged assets because the root has been switched by then. GoogleTest builds a
// new fixture for each test, so the load is repeated every time.
class LevelDataShipped : public ::testing::Test {
protected:
    ShippedAssets assets;
    PoolTemplates templates;
    // Null when the asset is missing, which is why the tests assert on it before anything else.
    const GameSettings* settings = engine::Resources::Load<GameSettings>("Settings/GameSettings");
};

// Levels are numbered from 1 without gaps, so raising MaxLevel calls for a new asset. For a
// countdown of 60 seconds the first wave has to start before 10 and the last one from 48 up to,
// but not including, 60.
TEST_F(LevelDataShipped, EveryLevelUpToMaxLevelHasAPlayerAndWavesOverTheCountdown) {
    ASSERT_NE(settings, nullptr);
    const int maxLevel = settings->LevelSettings->MaxLevel;
    const auto countdown = static_cast<float>(settings->LevelSettings->LevelCountdownDurationInSeconds);
    // With a MaxLevel of 0 the loop would not run and the test would pass without checking
    // anything.
    ASSERT_GE(maxLevel, 1);
    for (int number = 1; number <= maxLevel; ++number) {
        SCOPED_TRACE(LevelPath(number));
        const LevelData* level = engine::Resources::Load<LevelData>(LevelPath(number));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->PlayerProperties, nullptr);
        // A level's player can be any PlayerProperties asset, so the bullet count is checked here
        // through the reference as well.
        EXPECT_GE(level->PlayerProperties->BulletNumberPerShot, 1);
        // Has to come before front() and back(), which are undefined on an empty vector.
        ASSERT_FALSE(level->Waves.empty());
        EXPECT_LT(level->Waves.front().SpawnTimeAfterLevelStart, 10.0f);
        EXPECT_GE(level->Waves.back().SpawnTimeAfterLevelStart, 0.8f * countdown);
        EXPECT_LT(level->Waves.back().SpawnTimeAfterLevelStart, countdown);
        // Starting from 0 also rules out a first wave before the level start, which the loader
        // would let through. Equal times pass, so two waves may start together.
        float previousStart = 0.0f;
        for (const WaveData& wave : level->Waves) {
            // The timetable rejects a wave that starts before the one listed ahead of it.
            EXPECT_GE(wave.SpawnTimeAfterLevelStart, previousStart);
            previousStart = wave.SpawnTimeAfterLevelStart;
            // The loader accepts 0 and negative counts, so this is where an empty shipped wave is
            // caught.
            EXPECT_GT(wave.EnemyNumber, 0);
            EXPECT_NE(settings->EnemySettings->PoolSettings.Find(wave.EnemiesType), nullptr)
                << "no pool for " << EnumName(wave.EnemiesType);
        }
    }
}

// Compares neighbouring levels by the total health of their enemies, which has to rise strictly,
// while the multiplier may stay the same. Four enemies with 100 health and one with 300 make 4 *
// 100 + 300 = 700, so the next level needs at least 701. With a single level there is nothing to
// compare.
TEST_F(LevelDataShipped, LaterLevelsAreHarder) {
    ASSERT_NE(settings, nullptr);
    auto enemyHealthOf = [](const LevelData& level) {
        long total = 0;
        for (const WaveData& wave : level.Waves) {
            const auto* data =
                engine::Resources::Load<EnemyData>("Data/Enemies/EnemyData_" + std::string{EnumName(wave.EnemiesType)});
            // An enemy without an asset adds nothing to the total instead of ending the test. The
            // cast stands before the product so that the multiplication itself is done in long.
            if (data) total += static_cast<long>(wave.EnemyNumber) * data->MaxHealth;
        }
        return total;
    };
    const LevelData* previous = engine::Resources::Load<LevelData>(LevelPath(1));
    ASSERT_NE(previous, nullptr);
    for (int number = 2; number <= settings->LevelSettings->MaxLevel; ++number) {
        SCOPED_TRACE(LevelPath(number));
        const LevelData* level = engine::Resources::Load<LevelData>(LevelPath(number));
        ASSERT_NE(level, nullptr);
        EXPECT_GT(enemyHealthOf(*level), enemyHealthOf(*previous));
        EXPECT_GE(level->DifficultyMultiplier, previous->DifficultyMultiplier);
        // The pointer is used again after the next level is loaded, so the test relies on a load
        // leaving earlier assets in place.
        previous = level;
    }
}

// Provides the assets that the written levels point to. The folder is declared after the
// constructor but is still built before the constructor's body runs, so the files land in the
// temporary root.
class LevelDataRead : public ::testing::Test {
protected:
    LevelDataRead() {
        folder.Write("Data/Player/Good",
                     R"({"type": "PlayerProperties", "MaxHealth": 10, "Damage": 2, "BulletNumberPerShot": 1})");
        // Lacks the required MaxHealth. Nothing reads it until a level refers to it, so it does no
        // harm to the tests that use the good player.
        folder.Write("Data/Player/Broken", R"({"type": "PlayerProperties", "Damage": 2})");
        folder.Write("Data/Enemies/Good", R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal",
            "SpeedMultiplier": 1, "AttackType": "Attack1"})");
    }
    AssetFolder folder;
};

// The first two waves share the start time 2, with Boss listed ahead of Normal, so regrouping them
// by enemy type would show. The last count, 10000, is the highest the loader allows.
TEST_F(LevelDataRead, EveryFieldComesFromItsMemberAndWavesKeepTheirOrder) {
    // A multiplier outside the editor's range of 0.5 to 1 is kept as authored.
    folder.Write("Data/Levels/Level_1", R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good",
        "DifficultyMultiplier": 1.25, "Waves": [
            {"EnemiesType": "Boss", "SpawnTimeAfterLevelStart": 2, "EnemyNumber": 1},
            {"EnemiesType": "Normal", "SpawnTimeAfterLevelStart": 2, "EnemyNumber": 4},
            {"EnemiesType": "Elite", "SpawnTimeAfterLevelStart": 30.5, "EnemyNumber": 10000}]})");
    const LevelData* level = engine::Resources::Load<LevelData>(LevelPath(1));
    ASSERT_NE(level, nullptr);
    // Compares addresses, not contents: the reference and a direct load have to give the same
    // shared object. Two nulls would also compare equal, hence the assertion that follows.
    EXPECT_EQ(level->PlayerProperties, engine::Resources::Load<PlayerProperties>("Data/Player/Good"));
    ASSERT_NE(level->PlayerProperties, nullptr);
    EXPECT_EQ(level->PlayerProperties->MaxHealth, 10);
    EXPECT_FLOAT_EQ(level->DifficultyMultiplier, 1.25f);
    ASSERT_EQ(level->Waves.size(), 3u);
    EXPECT_EQ(level->Waves[0].EnemiesType, EnemyType::Boss);
    EXPECT_FLOAT_EQ(level->Waves[0].SpawnTimeAfterLevelStart, 2.0f);
    EXPECT_EQ(level->Waves[0].EnemyNumber, 1);
    EXPECT_EQ(level->Waves[1].EnemiesType, EnemyType::Normal);
    EXPECT_FLOAT_EQ(level->Waves[1].SpawnTimeAfterLevelStart, 2.0f);
    EXPECT_EQ(level->Waves[1].EnemyNumber, 4);
    EXPECT_EQ(level->Waves[2].EnemiesType, EnemyType::Elite);
    EXPECT_FLOAT_EQ(level->Waves[2].SpawnTimeAfterLevelStart, 30.5f);
    EXPECT_EQ(level->Waves[2].EnemyNumber, 10000);
}

// PlayerProperties is the one member a level cannot do without, and EnemyNumber the one a wave
// cannot, so the second level has to give a count to reach the defaults of the other wave fields.
TEST_F(LevelDataRead, FieldsLeftOutTakeTheCodeDefaults) {
    folder.Write("Data/Levels/Level_1", R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good"})");
    folder.Write("Data/Levels/Level_2",
                 R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [{"EnemyNumber": 1}]})");
    const LevelData* bare = engine::Resources::Load<LevelData>(LevelPath(1));
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->DifficultyMultiplier, 0.5f);
    EXPECT_TRUE(bare->Waves.empty());

    const LevelData* blankWave = engine::Resources::Load<LevelData>(LevelPath(2));
    ASSERT_NE(blankWave, nullptr);
    ASSERT_EQ(blankWave->Waves.size(), 1u);
    EXPECT_EQ(blankWave->Waves[0].EnemiesType, EnemyType::Normal);
    EXPECT_FLOAT_EQ(blankWave->Waves[0].SpawnTimeAfterLevelStart, 0.0f);
}

// Waves out of order, before the level start or without enemies are the spawner's to play.
TEST_F(LevelDataRead, WavesAreTakenInTheOrderAndWithTheCountsAuthored) {
    // Times run backwards from 12 to 2 to -2 and the counts include 0 and -5, yet all three waves
    // have to arrive unsorted and unchanged. Of the count, just the upper limit is enforced on
    // loading.
    folder.Write("Data/Levels/Level_1", R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [
            {"SpawnTimeAfterLevelStart": 12, "EnemyNumber": 1},
            {"SpawnTimeAfterLevelStart": 2, "EnemyNumber": 0},
            {"SpawnTimeAfterLevelStart": -2, "EnemyNumber": -5}]})");
    const LevelData* level = engine::Resources::Load<LevelData>(LevelPath(1));
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Waves.size(), 3u);
    EXPECT_FLOAT_EQ(level->Waves[0].SpawnTimeAfterLevelStart, 12.0f);
    EXPECT_FLOAT_EQ(level->Waves[1].SpawnTimeAfterLevelStart, 2.0f);
    EXPECT_EQ(level->Waves[1].EnemyNumber, 0);
    EXPECT_FLOAT_EQ(level->Waves[2].SpawnTimeAfterLevelStart, -2.0f);
    EXPECT_EQ(level->Waves[2].EnemyNumber, -5);
}

// No test file is written for level 9, and the second path holds a valid asset of another class;
// neither may throw.
TEST_F(LevelDataRead, AMissingLevelOrAnotherTypeGivesNone) {
    EXPECT_EQ(engine::Resources::Load<LevelData>(LevelPath(9)), nullptr);
    EXPECT_EQ(engine::Resources::Load<LevelData>("Data/Player/Good"), nullptr);
}

// One bad level asset and what its error says, besides the level's file.
struct BadLevelCase {
    const char* Name;
    const char* Text;
    // Each entry has to occur somewhere in the message, in no fixed order. A broken player needs
    // two: the level's field that refers to it, and the player's own file with the field at fault.
    std::vector<std::string> Expected;
};

void PrintTo(const BadLevelCase& badCase, std::ostream* out) { *out << badCase.Name; }

// Faults inside a wave are reported with its index, counted from 0; the unknown Dragon stands
// second, behind a valid wave, so the message has to say Waves[1]. A few rows rely on the order of
// checks: NestedTooDeep has no PlayerProperties either, so the depth limit must strike before
// missing fields are looked for. Its adjacent string literals are joined into one text by the
// compiler.
const BadLevelCase BAD_LEVEL_CASES[] = {
    {"WithoutPlayerProperties", R"({"type": "LevelData", "Waves": []})", {"field 'PlayerProperties' is missing"}},
    {"PlayerPropertiesNotAPath",
     R"({"type": "LevelData", "PlayerProperties": 5})",
     {"field 'PlayerProperties' must be a string"}},
    {"PlayerPropertiesMissing",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Nobody"})",
     {"field 'PlayerProperties' names no PlayerProperties asset at 'Data/Player/Nobody'", "Nobody.json"}},
    {"PlayerPropertiesOfAnotherType",
     R"({"type": "LevelData", "PlayerProperties": "Data/Enemies/Good"})",
     {"field 'PlayerProperties' names no PlayerProperties asset at 'Data/Enemies/Good'"}},
    {"PlayerPropertiesBroken",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Broken"})",
     {"field 'PlayerProperties' refers to a bad asset: ", "Data/Player/Broken.json: field 'MaxHealth' is missing"}},
    {"DifficultyAsText",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "DifficultyMultiplier": "hard"})",
     {"field 'DifficultyMultiplier' must be a number"}},
    {"WavesNotAList",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": {}})",
     {"field 'Waves' must be an array"}},
    {"WaveNotAnObject",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [3]})",
     {"field 'Waves[0]' must be an object"}},
    {"WaveOfUnknownEnemies",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good",
        "Waves": [{"EnemiesType": "Normal", "EnemyNumber": 1}, {"EnemiesType": "Dragon", "EnemyNumber": 1}]})",
     {"field 'Waves[1].EnemiesType' names no EnemyType 'Dragon'"}},
    {"WaveOfEnemiesByNumber",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [{"EnemiesType": 2}]})",
     {"field 'Waves[0].EnemiesType' must be the name of a member of EnemyType"}},
    {"WaveTimeAsText",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good",
        "Waves": [{"SpawnTimeAfterLevelStart": "soon"}]})",
     {"field 'Waves[0].SpawnTimeAfterLevelStart' must be a number"}},
    {"WaveCountAsFraction",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [{"EnemyNumber": 2.5}]})",
     {"field 'Waves[0].EnemyNumber' must be an integer"}},
    {"WaveWithoutACount",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [{}]})",
     {"field 'Waves[0].EnemyNumber' is missing"}},
    {"WaveOfAMillion",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "Waves": [{"EnemyNumber": 1000000}]})",
     {"field 'Waves[0].EnemyNumber' must be at most 10000 (it is 1000000)"}},
    {"DifficultyBeyondAnyNumber",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "DifficultyMultiplier": 1e400})",
     {"damaged JSON", "number overflow"}},
    {"DifficultyBeyondAFloat",
     R"({"type": "LevelData", "PlayerProperties": "Data/Player/Good", "DifficultyMultiplier": 1e39})",
     {"field 'DifficultyMultiplier' is out of range: 1e+39 does not fit in a 32-bit number"}},
    {"NestedTooDeep",
     R"({"type": "LevelData", "Waves": )"
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "[[[[[[[[[[[[[[[[[[[[[["
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
     {"nested deeper than 128 levels"}},
    {"Malformed", R"({"type": "LevelData", "Waves": [})", {"malformed JSON"}},
};

// LevelDataRead is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base. The inherited constructor writes the good and
// broken assets anew for each row.
class BadLevelAsset : public LevelDataRead, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(BadLevelAsset, FailsNamingFileAndField) {
    const std::string file = folder.Write(LevelPath(1), GetParam().Text);
    const std::string message =
        ThrownMessage<engine::AssetError>([] { engine::Resources::Load<LevelData>(LevelPath(1)); });
    // find gives 0 when the message begins with the path. Merely containing it is not enough here,
    // since an error in a referenced asset names a second file.
    EXPECT_EQ(message.rfind(file, 0), 0u) << message;  // the level's own file comes first
    for (const std::string& expected : GetParam().Expected)
        EXPECT_NE(message.find(expected), std::string::npos) << message;
}

// Names the tests after their rows, which therefore have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(LevelData, BadLevelAsset, ::testing::ValuesIn(BAD_LEVEL_CASES),
                         [](const auto& info) { return std::string{info.param.Name}; });

}  // namespace
