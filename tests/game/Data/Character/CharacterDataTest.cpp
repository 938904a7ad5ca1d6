/*
 * Checks how player and enemy data are read from JSON assets, from two sides. The shipped tests
 * point the resource root at the packaged assets and hold them to stricter rules than the loader
 * does, while the others write small JSON files into a temporary root and check the fields,
 * defaults or error text that result. Root and cache are global state of Resources, so a
 * ShippedAssets or AssetFolder has to exist before a test's first Load and outlive its use of the
 * result. A malformed asset or a bad field throws engine::AssetError, whereas a missing asset or
 * one of another type gives null.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Data/Character/CharacterData.h"
#include "game/Data/AssetFolder.h"
#include "support/ThrownMessage.h"

namespace {

// The path is built from the enumerator's name, so EnemyType::Boss needs an asset at
// Data/Enemies/EnemyData_Boss, and renaming the enumerator means renaming the file. A missing
// asset ends the whole test at the ASSERT, since the checks after it dereference the pointer.
TEST(CharacterDataShipped, EveryEnemyAssetIsOfItsFilesKindAndCanAttack) {
    ShippedAssets assets;
    for (EnemyType type : {EnemyType::Normal, EnemyType::Elite, EnemyType::Boss}) {
        const std::string path = "Data/Enemies/EnemyData_" + std::string{EnumName(type)};
        SCOPED_TRACE(path);
        const EnemyData* data = engine::Resources::Load<EnemyData>(path);
        ASSERT_NE(data, nullptr);
        // File name and Type member are authored separately: an EnemyData_Elite copied from the
        // Boss file would load without error and be caught here.
        EXPECT_EQ(data->Type, type);
        // Compared with the two members by name, so a third kind of attack fails here until it is
        // added to the check.
        EXPECT_TRUE(data->AttackType == EnemyAttackType::Attack1 || data->AttackType == EnemyAttackType::Attack2);
        EXPECT_GT(data->MaxHealth, 0);
        // Stricter than the loader, which accepts a Damage of 0.
        EXPECT_GT(data->Damage, 0);
        EXPECT_GT(data->AttackRange, 0.0f);
        EXPECT_GT(data->AttackRateInSeconds, 0.0f);
        EXPECT_GT(data->SpeedMultiplier, 0.0f);  // zero would leave the enemy standing
        EXPECT_GT(data->Mass, 0.0f);             // divides the knock-back distance
    }
}

// With a BulletSpeed of 10 the last check allows an AttackRange of up to 0.5 * 10 = 5; at 5.5 the
// bullet would expire before it reached a target at the edge of the range. Raising the range of an
// asset can therefore mean raising its bullet speed too.
TEST(CharacterDataShipped, EveryPlayerAssetFiresAndReachesWhatItTargets) {
    ShippedAssets assets;
    for (const char* name : {"Default", "Level1", "Level2", "Level3"}) {
        // The literal is made a std::string first because two character pointers cannot be joined
        // with +.
        const std::string path = std::string{"Data/Player/PlayerProperties_"} + name;
        SCOPED_TRACE(path);
        const PlayerProperties* properties = engine::Resources::Load<PlayerProperties>(path);
        ASSERT_NE(properties, nullptr);
        EXPECT_GT(properties->MaxHealth, 0);
        EXPECT_GT(properties->Damage, 0);
        // The loader takes 0 and also falls back to 0 when the member is left out, so a shipped
        // player that forgets it would load and fire nothing.
        EXPECT_GE(properties->BulletNumberPerShot, 1);
        EXPECT_GT(properties->Speed, 0.0f);
        EXPECT_GT(properties->AttackRateInSeconds, 0.0f);
        // A bullet lives 0.5 s, so a target locked at the attack range must be within half a
        // second of flight.
        EXPECT_GE(0.5f * properties->BulletSpeed, properties->AttackRange);
    }
}

// The values differ from one another within each asset, and from the defaults where a field has
// one, so a member that is ignored or read into the wrong field shows up as a mismatch. Keep that
// in mind when changing a number here.
TEST(CharacterDataRead, EveryFieldComesFromItsMember) {
    AssetFolder folder;
    // The resource path carries no extension; Write and Load both take it in this form. The line
    // break inside the raw string ends up in the file, where JSON treats it as plain whitespace.
    folder.Write("Player", R"({"type": "PlayerProperties", "MaxHealth": 90, "Damage": 12, "AttackRange": 4.5,
        "AttackRateInSeconds": 0.25, "Speed": 6.5, "BulletNumberPerShot": 3, "BulletSpeed": 21.0})");
    // Keys are case-sensitive: "type" says which class the asset holds, "Type" which kind of enemy
    // it describes.
    folder.Write("Enemy", R"({"type": "EnemyData", "MaxHealth": 300, "Damage": 8, "AttackRange": 1.75,
        "AttackRateInSeconds": 1.25, "Type": "Boss", "SpeedMultiplier": 1.5, "Mass": 2.5, "AttackType": "Attack2"})");

    const auto* player = engine::Resources::Load<PlayerProperties>("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->MaxHealth, 90);
    EXPECT_EQ(player->Damage, 12);
    EXPECT_FLOAT_EQ(player->AttackRange, 4.5f);
    EXPECT_FLOAT_EQ(player->AttackRateInSeconds, 0.25f);
    EXPECT_FLOAT_EQ(player->Speed, 6.5f);
    EXPECT_EQ(player->BulletNumberPerShot, 3);
    EXPECT_FLOAT_EQ(player->BulletSpeed, 21.0f);
    // No member of the JSON sets this; it goes with the class the asset was loaded as.
    EXPECT_EQ(player->CharacterType(), CharacterType::Player);

    const auto* enemy = engine::Resources::Load<EnemyData>("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->MaxHealth, 300);
    EXPECT_EQ(enemy->Damage, 8);
    EXPECT_FLOAT_EQ(enemy->AttackRange, 1.75f);
    EXPECT_FLOAT_EQ(enemy->AttackRateInSeconds, 1.25f);
    EXPECT_EQ(enemy->Type, EnemyType::Boss);
    EXPECT_FLOAT_EQ(enemy->SpeedMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(enemy->Mass, 2.5f);
    EXPECT_EQ(enemy->AttackType, EnemyAttackType::Attack2);
    EXPECT_EQ(enemy->CharacterType(), CharacterType::Enemy);
}

// Both assets hold just the members whose absence is an error, which for an enemy adds Type,
// SpeedMultiplier and AttackType to the two a player needs. The expected numbers repeat the
// defaults in the code, so the two have to be changed together.
TEST(CharacterDataRead, FieldsLeftOutTakeTheCodeDefaults) {
    AssetFolder folder;
    folder.Write("Player", R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 2})");
    folder.Write("Enemy", R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 2, "Type": "Elite",
        "SpeedMultiplier": 0.5, "AttackType": "Attack1"})");

    const auto* player = engine::Resources::Load<PlayerProperties>("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->AttackRange, 0.5f);
    EXPECT_FLOAT_EQ(player->AttackRateInSeconds, 0.5f);
    EXPECT_FLOAT_EQ(player->Speed, 4.5f);
    EXPECT_EQ(player->BulletNumberPerShot, 0);
    EXPECT_FLOAT_EQ(player->BulletSpeed, 10.0f);

    const auto* enemy = engine::Resources::Load<EnemyData>("Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->AttackRange, 0.5f);
    EXPECT_FLOAT_EQ(enemy->AttackRateInSeconds, 0.5f);
    // Mass is a divisor, so the default of 1 leaves the knock-back distance unscaled.
    EXPECT_FLOAT_EQ(enemy->Mass, 1.0f);
}

}  // namespace

namespace {

// One bad character asset and what its error names, besides the file.
struct BadCharacterCase {
    // Ends up as the last part of the test's name, so it has to be unique in the table and hold no
    // spaces or punctuation, which GoogleTest refuses.
    const char* Name;
    // Picks the class that is asked for. It has to agree with the "type" in Text, because asking
    // for another class gives null instead of the error under test.
    bool IsEnemy;
    // The whole content of the file, which need not be valid JSON.
    const char* Text;
    // Looked for as a part of the message, so it may stop early, as the wrong-case attack does
    // before the list of allowed names.
    const char* Expected;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const BadCharacterCase& badCase, std::ostream* out) { *out << badCase.Name; }

// A case about a data field fills in the other required members, so that no other fault can be
// reported in its place. The two huge masses fail at different stages: 1e39 fits a double but not
// a float, whose largest value is about 3.4e38, so the error can name the field; 1e400 is too
// large even for a double, so the parser gives up before any field is looked at. Range cases mark
// where a limit lies: MaxHealth starts at 1 and Damage at 0, while AttackRateInSeconds and Mass
// must be above 0.
const BadCharacterCase BAD_CHARACTER_CASES[] = {
    {"PlayerWithoutMaxHealth", false, R"({"type": "PlayerProperties", "Damage": 1})", "field 'MaxHealth' is missing"},
    {"PlayerWithoutDamage", false, R"({"type": "PlayerProperties", "MaxHealth": 1})", "field 'Damage' is missing"},
    {"PlayerHealthAsText", false, R"({"type": "PlayerProperties", "MaxHealth": "full", "Damage": 1})",
     "field 'MaxHealth' must be an integer"},
    {"PlayerSpeedAsText", false, R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "Speed": "fast"})",
     "field 'Speed' must be a number"},
    {"PlayerBulletsAsFraction", false,
     R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "BulletNumberPerShot": 1.5})",
     "field 'BulletNumberPerShot' must be an integer"},
    {"PlayerMalformed", false, R"({"type": "PlayerProperties", "MaxHealth": })", "malformed JSON"},
    {"PlayerRootNotObject", false, R"(["PlayerProperties"])", "the root must be an object"},
    {"EnemyWithoutType", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "SpeedMultiplier": 1, "AttackType": "Attack1"})",
     "field 'Type' is missing"},
    {"EnemyWithoutSpeedMultiplier", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "AttackType": "Attack1"})",
     "field 'SpeedMultiplier' is missing"},
    {"EnemyWithoutAttackType", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1})",
     "field 'AttackType' is missing"},
    {"EnemyUnknownType", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Giant", "SpeedMultiplier": 1,
         "AttackType": "Attack1"})",
     "field 'Type' names no EnemyType 'Giant' (expected one of Normal, Elite, Boss)"},
    {"EnemyTypeByNumber", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": 0, "SpeedMultiplier": 1, "AttackType": "Attack1"})",
     "field 'Type' must be the name of a member of EnemyType"},
    {"EnemyUnknownAttackType", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack3"})",
     "field 'AttackType' names no EnemyAttackType 'Attack3' (expected one of Attack1, Attack2)"},
    {"EnemyAttackTypeWrongCase", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "attack1"})",
     "field 'AttackType' names no EnemyAttackType 'attack1'"},
    {"EnemyMassAsText", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1", "Mass": "heavy"})",
     "field 'Mass' must be a number"},
    {"EnemyTypeMemberNotText", true, R"({"type": 7})", "field 'type' must be a string"},
    // Values out of their range.
    {"PlayerWithoutHealth", false, R"({"type": "PlayerProperties", "MaxHealth": 0, "Damage": 1})",
     "field 'MaxHealth' must be at least 1 (it is 0)"},
    {"PlayerBelowZeroHealth", false, R"({"type": "PlayerProperties", "MaxHealth": -100, "Damage": 1})",
     "field 'MaxHealth' must be at least 1 (it is -100)"},
    {"PlayerHealingDamage", false, R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": -5})",
     "field 'Damage' must be at least 0 (it is -5)"},
    {"PlayerRangeBelowZero", false, R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "AttackRange": -1})",
     "field 'AttackRange' must be at least 0 (it is -1)"},
    {"PlayerAttacksEveryFrame", false,
     R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "AttackRateInSeconds": 0})",
     "field 'AttackRateInSeconds' must be greater than 0 (it is 0)"},
    {"PlayerBackwards", false, R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "Speed": -4.5})",
     "field 'Speed' must be at least 0 (it is -4.5)"},
    {"PlayerBulletsBelowZero", false,
     R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "BulletNumberPerShot": -1})",
     "field 'BulletNumberPerShot' must be from 0 to 100 (it is -1)"},
    {"PlayerBulletsBeyondAFan", false,
     R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "BulletNumberPerShot": 1000000})",
     "field 'BulletNumberPerShot' must be from 0 to 100 (it is 1000000)"},
    {"PlayerBulletsBackwards", false,
     R"({"type": "PlayerProperties", "MaxHealth": 1, "Damage": 1, "BulletSpeed": -16})",
     "field 'BulletSpeed' must be at least 0 (it is -16)"},
    {"EnemyWithoutHealth", true,
     R"({"type": "EnemyData", "MaxHealth": 0, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1"})",
     "field 'MaxHealth' must be at least 1 (it is 0)"},
    {"EnemyAttacksEveryFrame", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1", "AttackRateInSeconds": 0})",
     "field 'AttackRateInSeconds' must be greater than 0 (it is 0)"},
    {"EnemyBackwards", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": -1,
         "AttackType": "Attack1"})",
     "field 'SpeedMultiplier' must be at least 0 (it is -1)"},
    {"EnemyWithoutMass", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1", "Mass": 0})",
     "field 'Mass' must be greater than 0 (it is 0)"},
    {"EnemyMassBeyondAFloat", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1", "Mass": 1e39})",
     "field 'Mass' is out of range: 1e+39 does not fit in a 32-bit number"},
    {"EnemyMassBeyondAnyNumber", true,
     R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal", "SpeedMultiplier": 1,
         "AttackType": "Attack1", "Mass": 1e400})",
     "damaged JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
};

// Carries no state of its own; it ties the table's row type to the parameterized test below.
class BadCharacterAsset : public ::testing::TestWithParam<BadCharacterCase> {};

// Runs once for each row, with a new folder and an emptied cache, so the same path can be reused
// without one row seeing the asset of another.
TEST_P(BadCharacterAsset, FailsNamingFileAndField) {
    const BadCharacterCase& badCase = GetParam();
    AssetFolder folder;
    const std::string file = folder.Write("Data/Bad", badCase.Text);
    // The class is a template argument and so fixed at compile time, which is why the flag chooses
    // between two calls. Their results are dropped, as the load is expected to throw.
    const std::string message = ThrownMessage<engine::AssetError>([&] {
        if (badCase.IsEnemy)
            engine::Resources::Load<EnemyData>("Data/Bad");
        else
            engine::Resources::Load<PlayerProperties>("Data/Bad");
    });
    // The path has to appear exactly as Write returned it, so an error that named just the
    // resource path would not do.
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find(badCase.Expected), std::string::npos) << message;
}

// The lambda replaces GoogleTest's running numbers with the row's name, giving
// CharacterData/BadCharacterAsset.FailsNamingFileAndField/PlayerMalformed for example.
INSTANTIATE_TEST_SUITE_P(CharacterData, BadCharacterAsset, ::testing::ValuesIn(BAD_CHARACTER_CASES),
                         [](const auto& info) { return std::string{info.param.Name}; });

// Draws the line between absent and bad: these loads return null and must not throw. A file
// without "type" counts as another type, whereas a "type" that is not text is an error in the
// table above.
TEST(CharacterDataLoad, AMissingPathOrAnotherTypeGivesNone) {
    AssetFolder folder;
    folder.Write("Data/Enemy", R"({"type": "EnemyData", "MaxHealth": 1, "Damage": 1, "Type": "Normal",
        "SpeedMultiplier": 1, "AttackType": "Attack1"})");
    folder.Write("Data/Untyped", R"({"MaxHealth": 1, "Damage": 1})");
    EXPECT_EQ(engine::Resources::Load<PlayerProperties>("Data/Nobody"), nullptr);
    EXPECT_EQ(engine::Resources::Load<PlayerProperties>("Data/Enemy"), nullptr);
    EXPECT_EQ(engine::Resources::Load<PlayerProperties>("Data/Untyped"), nullptr);
    // Common file systems limit a name to 255 characters, so looking up 300 can fail with an error
    // instead of a plain "not found"; that too has to come back as null.
    EXPECT_EQ(engine::Resources::Load<PlayerProperties>("Data/" + std::string(300, 'x')), nullptr)
        << "a name no file can have";
    // Shows that the file itself is good, and that the null given for the wrong class does not
    // stick to the path.
    EXPECT_NE(engine::Resources::Load<EnemyData>("Data/Enemy"), nullptr);
}

}  // namespace
