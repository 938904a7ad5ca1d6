/*
 * Checks how GameSettings is loaded from JSON, from two sides: the shipped settings are held to
 * what the game needs, and small settings built in code are written to a folder and loaded back.
 * The second side starts from one minimal document, which a test changes in a few places before it
 * is written, loaded and compared. Defaults, authored values and key order are read from the
 * loaded object, while bad documents are judged by the text of the AssetError they raise. Two
 * small lookups turn pools and hit times into values that can be compared, and they serve both
 * sides. The bad documents come from a table in which each row spoils one member and gives the
 * exact error text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Data/Character/CharacterData.h"
#include "Settings/GameSettings.h"
#include "engine/resources/Json.h"
#include "game/Data/AssetFolder.h"
#include "game/Settings/PoolTemplates.h"
#include "support/ThrownMessage.h"

namespace {

// Serves both as the name to load and as the name to write under, so the two cannot drift apart.
// As it has static storage, the captureless lambdas passed to ThrownMessage can use it.
const std::string SETTINGS_PATH = "Settings/GameSettings";

// Flattens a pool into key and prefab name pairs in the order of Properties, so one comparison
// checks the keys, their order, their number and the prefabs together.
template <typename TEnum>
std::vector<std::pair<TEnum, std::string>> KeysAndPrefabs(const PoolSettingsOf<TEnum>& settings) {
    std::vector<std::pair<TEnum, std::string>> keys;
    for (const auto& [key, properties] : settings.Properties)
        keys.emplace_back(key, properties.Prefab ? properties.Prefab->Name : std::string{"<none>"});
    return keys;
}

// Searches from the front and returns the first match. An attack without an entry gives nullopt,
// which a caller can tell apart from an authored time of 0.
std::optional<float> HitTime(const EnemySettings& settings, EnemyAttackType type) {
    for (const auto& [key, seconds] : settings.HitTimePerAnimation)
        if (key == type) return seconds;
    return std::nullopt;
}

// Fixture for the tests that read the shipped files. GoogleTest builds a new fixture for each
// test, and the members are constructed in the order declared and destroyed in reverse, so the
// assets outlive the templates.
class GameSettingsShipped : public ::testing::Test {
protected:
    ShippedAssets assets;
    PoolTemplates templates;
};

TEST_F(GameSettingsShipped, HoldsTheSixGroupsAndThePoolsOfEveryKind) {
    const GameSettings* settings = engine::Resources::Load<GameSettings>(SETTINGS_PATH);
    ASSERT_NE(settings, nullptr);
    // The groups are dereferenced from here on, so a null one has to end the test here; an EXPECT
    // would report it and then run on into the null.
    ASSERT_TRUE(settings->PlayerSettings && settings->LevelSettings && settings->WeaponSettings &&
                settings->EnemySettings && settings->SaveSettings && settings->VFXSettings);
    // These two values are the same as the code defaults checked further down, so the shipped file
    // may state them or leave them out. The save interval below is held only to a lower bound and
    // can be tuned freely.
    EXPECT_EQ(settings->LevelSettings->MaxLevel, 3);
    EXPECT_EQ(settings->LevelSettings->LevelCountdownDurationInSeconds, 180);
    EXPECT_GT(settings->SaveSettings->SaveIntervalInSeconds, 0);

    using BulletKeys = std::vector<std::pair<BulletType, std::string>>;
    // The order matters as well as the content: swapping Default and Shotgun in the shipped file
    // fails this comparison. A new bullet kind in the file has to be added here too.
    EXPECT_EQ(KeysAndPrefabs(settings->WeaponSettings->PoolSettings),
              (BulletKeys{{BulletType::Default, "Bullet_Default"}, {BulletType::Shotgun, "Bullet_Shotgun"}}));
    using EnemyKeys = std::vector<std::pair<EnemyType, std::string>>;
    EXPECT_EQ(KeysAndPrefabs(settings->EnemySettings->PoolSettings), (EnemyKeys{{EnemyType::Normal, "Enemy_Normal"},
                                                                                {EnemyType::Elite, "Enemy_Elite"},
                                                                                {EnemyType::Boss, "Enemy_Boss"}}));
    using ParticleKeys = std::vector<std::pair<ParticleType, std::string>>;
    EXPECT_EQ(KeysAndPrefabs(settings->VFXSettings->PoolSettings),
              (ParticleKeys{{ParticleType::Blood_Enemy, "Blood_Enemy"},
                            {ParticleType::Blood_Player, "Blood_Player"},
                            {ParticleType::Blood_Explosion, "Blood_Explosion"}}));
    for (const auto& [key, properties] : settings->EnemySettings->PoolSettings.Properties) {
        // Compares the template itself and not just its name: for Elite the entry must hold what
        // the library finds under "Enemy_Elite". A null on both sides would pass here, but the
        // names compared above already fail for a null prefab.
        EXPECT_EQ(properties.Prefab, engine::TemplateLibrary::Find("Enemy_" + std::string{EnumName(key)}));
        EXPECT_GE(properties.ExpansionSize, 1);  // a smaller step makes nothing and the spawn fails
    }
}

TEST_F(GameSettingsShipped, EveryAttackOfAShippedEnemyHasAHitTime) {
    const GameSettings* settings = engine::Resources::Load<GameSettings>(SETTINGS_PATH);
    ASSERT_NE(settings, nullptr);
    // Every listed attack needs a time above 0, which is stricter than loading, where an attack
    // may be left out. The kinds are listed by hand in both loops, so a new enumerator is not
    // covered until it is added.
    for (EnemyAttackType type : {EnemyAttackType::Attack1, EnemyAttackType::Attack2}) {
        const auto seconds = HitTime(*settings->EnemySettings, type);
        ASSERT_TRUE(seconds.has_value()) << EnumName(type);
        EXPECT_GT(*seconds, 0.0f);
    }
    // Ties two separate assets together: the attack type stands in the enemy's own data, its hit
    // time in the game settings. Changing either one alone can break the pair.
    for (EnemyType type : {EnemyType::Normal, EnemyType::Elite, EnemyType::Boss}) {
        // The path is built from the enumerator's name, so Boss loads
        // "Data/Enemies/EnemyData_Boss". Renaming an enumerator means renaming its asset.
        const auto* data = engine::Resources::Load<EnemyData>("Data/Enemies/EnemyData_" + std::string{EnumName(type)});
        ASSERT_NE(data, nullptr) << EnumName(type);
        EXPECT_TRUE(HitTime(*settings->EnemySettings, data->AttackType).has_value()) << EnumName(type);
    }
}

// Settings that hold only what has no code default.
engine::Json MinimalSettings() {
    // Builds {"Properties": {key: {"Prefab": name}}} and leaves out FillOnInit and ExpansionSize,
    // so that these take their defaults of true and 1.
    const auto pool = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        // Starts as an explicit object because a default Json is null: with no entries the result
        // is still "Properties": {} and not null.
        engine::Json properties = engine::Json::object();
        for (const auto& [key, prefab] : entries) properties[key] = {{"Prefab", prefab}};
        return engine::Json{{"Properties", properties}};
    };
    // In a braced list, the JSON library makes an object when every element is a pair that starts
    // with a string, and an array otherwise. The empty groups therefore need Json::object(): the
    // groups have to be present even when all their fields are left out. Attack1 alone is enough
    // for HitTimePerAnimation, since an attack without a time is accepted.
    return {
        {"type", "GameSettings"},
        {"PlayerSettings", engine::Json::object()},
        {"LevelSettings", engine::Json::object()},
        {"WeaponSettings", {{"PoolSettings", pool({{"Default", "Bullet_Default"}, {"Shotgun", "Bullet_Shotgun"}})}}},
        {"EnemySettings",
         {{"HitTimePerAnimation", {{"Attack1", 0.5}}},
          {"PoolSettings", pool({{"Normal", "Enemy_Normal"}, {"Elite", "Enemy_Elite"}, {"Boss", "Enemy_Boss"}})}}},
        {"SaveSettings", engine::Json::object()},
        {"VFXSettings",
         {{"PoolSettings", pool({{"Blood_Enemy", "Blood_Enemy"},
                                 {"Blood_Player", "Blood_Player"},
                                 {"Blood_Explosion", "Blood_Explosion"}})}}},
    };
}

// Fixture for the tests that write their own settings. Each test gets its own folder object, so a
// test that writes nothing under SETTINGS_PATH can rely on finding nothing there.
class GameSettingsRead : public ::testing::Test {
protected:
    // Sends the document through a real file, so the text is parsed again as it would be in the
    // game. The result may be null and is checked by the caller before use; the tests read through
    // the pointer and never delete it. Bad content raises an AssetError, so tests that expect one
    // write the file themselves to keep its path for the message.
    const GameSettings* Load(const engine::Json& json) {
        folder.Write(SETTINGS_PATH, json.dump(4));
        return engine::Resources::Load<GameSettings>(SETTINGS_PATH);
    }
    AssetFolder folder;
    PoolTemplates templates;
};

// Pins the defaults as numbers, so changing one in the code must be repeated here. EXPECT_FLOAT_EQ
// allows a few units in the last place, which suits values such as 3.3 that have no exact binary
// form.
TEST_F(GameSettingsRead, FieldsLeftOutTakeTheCodeDefaults) {
    const GameSettings* settings = Load(MinimalSettings());
    ASSERT_NE(settings, nullptr);
    const PlayerSettings& player = *settings->PlayerSettings;
    EXPECT_FLOAT_EQ(player.AimOffset, -8.36f);
    EXPECT_FLOAT_EQ(player.LookNewTargetSpeed, 6.0f);
    EXPECT_FLOAT_EQ(player.AimingProgressShootingThreshold, 0.8f);
    const LevelSettings& level = *settings->LevelSettings;
    EXPECT_EQ(level.LevelCountdownDurationInSeconds, 180);
    EXPECT_EQ(level.PopupDelayAfterDie, 1);
    EXPECT_EQ(level.MaxLevel, 3);
    EXPECT_FLOAT_EQ(settings->WeaponSettings->ShotgunAngleOffsetPerBullet, 15.0f);
    const EnemySettings& enemy = *settings->EnemySettings;
    EXPECT_FLOAT_EQ(enemy.BaseSpeed, 3.3f);
    EXPECT_FLOAT_EQ(enemy.RotationSpeed, 10.0f);
    EXPECT_FLOAT_EQ(enemy.PlayerAttackAngleThreshold, 10.0f);
    EXPECT_FLOAT_EQ(enemy.BaseImpulseDistance, 1.0f);
    EXPECT_FLOAT_EQ(enemy.InWaveSpawnDelayInSeconds, 0.3f);
    EXPECT_FLOAT_EQ(enemy.DespawnDelayAfterDead, 0.5f);
    EXPECT_FLOAT_EQ(enemy.SpawnWaveRadius, 2.0f);
    EXPECT_FLOAT_EQ(enemy.AgentSetDestinationMinRate, 0.2f);
    EXPECT_FLOAT_EQ(enemy.AgentSetDestinationMaxRate, 0.5f);
    EXPECT_FLOAT_EQ(enemy.AgentMaxDistanceForMaxUpdateRate, 0.5f);
    EXPECT_EQ(settings->SaveSettings->SaveIntervalInSeconds, 5);
    // This entry was written with a Prefab and nothing else, so both values checked below come
    // from the code.
    const PoolProperties* blood = settings->VFXSettings->PoolSettings.Find(ParticleType::Blood_Player);
    ASSERT_NE(blood, nullptr);
    EXPECT_TRUE(blood->FillOnInit);
    EXPECT_EQ(blood->ExpansionSize, 1);
}

// Each value differs from its field's default and from the other values in its group. A field that
// is not read, or is read from a neighbour's member, therefore fails. Keep both properties when
// adding a field.
TEST_F(GameSettingsRead, EveryFieldComesFromItsMember) {
    engine::Json json = MinimalSettings();
    json["PlayerSettings"] = {
        {"AimOffset", 4.5}, {"LookNewTargetSpeed", 2.5}, {"AimingProgressShootingThreshold", 0.25}};
    json["LevelSettings"] = {{"LevelCountdownDurationInSeconds", 60}, {"PopupDelayAfterDie", 3}, {"MaxLevel", 7}};
    json["WeaponSettings"]["ShotgunAngleOffsetPerBullet"] = 9.5;
    // The assignment replaces the whole Shotgun entry and does not merge with the old one, so
    // Prefab has to be given again; without it the load fails with "is missing".
    json["WeaponSettings"]["PoolSettings"]["Properties"]["Shotgun"] = {
        {"Prefab", "Bullet_Shotgun"}, {"FillOnInit", false}, {"ExpansionSize", 12}};
    engine::Json& enemy = json["EnemySettings"];
    enemy["BaseSpeed"] = 1.5;
    enemy["RotationSpeed"] = 2.5;
    enemy["PlayerAttackAngleThreshold"] = 3.5;
    enemy["HitTimePerAnimation"] = {{"Attack1", 0.25}, {"Attack2", 0.75}};
    enemy["BaseImpulseDistance"] = 4.5;
    enemy["InWaveSpawnDelayInSeconds"] = 0.125;
    enemy["DespawnDelayAfterDead"] = 1.25;
    enemy["SpawnWaveRadius"] = 5.5;
    // The two rates depend on each other: the minimum must be above 0 and the maximum not below
    // the minimum. Here 0.0625 and 0.875 meet both rules.
    enemy["AgentSetDestinationMinRate"] = 0.0625;
    enemy["AgentSetDestinationMaxRate"] = 0.875;
    enemy["AgentMaxDistanceForMaxUpdateRate"] = 6.5;
    json["SaveSettings"] = {{"SaveIntervalInSeconds", 11}};

    const GameSettings* settings = Load(json);
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->PlayerSettings->AimOffset, 4.5f);
    EXPECT_FLOAT_EQ(settings->PlayerSettings->LookNewTargetSpeed, 2.5f);
    EXPECT_FLOAT_EQ(settings->PlayerSettings->AimingProgressShootingThreshold, 0.25f);
    EXPECT_EQ(settings->LevelSettings->LevelCountdownDurationInSeconds, 60);
    EXPECT_EQ(settings->LevelSettings->PopupDelayAfterDie, 3);
    EXPECT_EQ(settings->LevelSettings->MaxLevel, 7);
    EXPECT_FLOAT_EQ(settings->WeaponSettings->ShotgunAngleOffsetPerBullet, 9.5f);
    const PoolProperties* shotgun = settings->WeaponSettings->PoolSettings.Find(BulletType::Shotgun);
    ASSERT_NE(shotgun, nullptr);
    EXPECT_EQ(shotgun->Prefab, engine::TemplateLibrary::Find("Bullet_Shotgun"));
    EXPECT_FALSE(shotgun->FillOnInit);
    EXPECT_EQ(shotgun->ExpansionSize, 12);
    const EnemySettings& read = *settings->EnemySettings;
    EXPECT_FLOAT_EQ(read.BaseSpeed, 1.5f);
    EXPECT_FLOAT_EQ(read.RotationSpeed, 2.5f);
    EXPECT_FLOAT_EQ(read.PlayerAttackAngleThreshold, 3.5f);
    // An exact comparison works because 0.25 and 0.75 are exact in binary. A missing entry also
    // fails, since nullopt never equals a number.
    EXPECT_EQ(HitTime(read, EnemyAttackType::Attack1), 0.25f);
    EXPECT_EQ(HitTime(read, EnemyAttackType::Attack2), 0.75f);
    EXPECT_FLOAT_EQ(read.BaseImpulseDistance, 4.5f);
    EXPECT_FLOAT_EQ(read.InWaveSpawnDelayInSeconds, 0.125f);
    EXPECT_FLOAT_EQ(read.DespawnDelayAfterDead, 1.25f);
    EXPECT_FLOAT_EQ(read.SpawnWaveRadius, 5.5f);
    EXPECT_FLOAT_EQ(read.AgentSetDestinationMinRate, 0.0625f);
    EXPECT_FLOAT_EQ(read.AgentSetDestinationMaxRate, 0.875f);
    EXPECT_FLOAT_EQ(read.AgentMaxDistanceForMaxUpdateRate, 6.5f);
    EXPECT_EQ(settings->SaveSettings->SaveIntervalInSeconds, 11);
}

// The spawner's wait rejects it as each wave plays, which then ends after its first enemy.
TEST_F(GameSettingsRead, ANegativeInWaveDelayIsTakenAsAuthored) {
    engine::Json json = MinimalSettings();
    // Loading puts no lower bound on this delay, whereas DespawnDelayAfterDead in the same group
    // is refused when below 0.
    json["EnemySettings"]["InWaveSpawnDelayInSeconds"] = -0.3;
    const GameSettings* settings = Load(json);
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->EnemySettings->InWaveSpawnDelayInSeconds, -0.3f);
}

TEST_F(GameSettingsRead, KeysKeepTheirAuthoredOrder) {
    engine::Json json = MinimalSettings();
    // Attack2 stands first on purpose: sorting the keys by name or walking the enumerators would
    // both put Attack1 first. The order has to survive this parse, the dump in Load and the parse
    // of the file.
    json["EnemySettings"]["HitTimePerAnimation"] = engine::Json::parse(R"({"Attack2": 0.75, "Attack1": 0.25})");
    json["EnemySettings"]["PoolSettings"] = engine::Json::parse(
        R"({"Properties": {"Boss": {"Prefab": "Enemy_Boss"}, "Normal": {"Prefab": "Enemy_Normal"}}})");
    json["VFXSettings"]["PoolSettings"] = engine::Json::object();  // no keys at all: an empty pool

    const GameSettings* settings = Load(json);
    ASSERT_NE(settings, nullptr);
    const auto& hitTimes = settings->EnemySettings->HitTimePerAnimation;
    ASSERT_EQ(hitTimes.size(), 2u);
    EXPECT_EQ(hitTimes[0], std::make_pair(EnemyAttackType::Attack2, 0.75f));
    EXPECT_EQ(hitTimes[1], std::make_pair(EnemyAttackType::Attack1, 0.25f));
    using EnemyKeys = std::vector<std::pair<EnemyType, std::string>>;
    // Elite is left out, which shows that a pool need not hold every kind. Boss before Normal is
    // the reverse of the order of the shipped pool.
    EXPECT_EQ(KeysAndPrefabs(settings->EnemySettings->PoolSettings),
              (EnemyKeys{{EnemyType::Boss, "Enemy_Boss"}, {EnemyType::Normal, "Enemy_Normal"}}));
    // Properties may be left out, but PoolSettings itself may not: removing that is one of the
    // error cases below.
    EXPECT_TRUE(settings->VFXSettings->PoolSettings.Properties.empty());
}

// The text ends inside an open object, so it fails in the parser, before any field is looked at.
TEST_F(GameSettingsRead, MalformedTextNamesTheFile) {
    const std::string file = folder.Write(SETTINGS_PATH, R"({"type": "GameSettings", "PlayerSettings": {)");
    const std::string message =
        ThrownMessage<engine::AssetError>([] { engine::Resources::Load<GameSettings>(SETTINGS_PATH); });
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows the prefix is left open and is printed on failure.
    EXPECT_EQ(message.rfind(file + ": malformed JSON", 0), 0u) << message;
}

// Both cases give null and not an AssetError, unlike a file of the right type with bad content.
// Nothing is written under SETTINGS_PATH here, which is what makes the first load a missing path.
TEST_F(GameSettingsRead, AMissingPathOrAnotherTypeGivesNone) {
    folder.Write("Settings/Other", R"({"type": "LevelSettings"})");
    EXPECT_EQ(engine::Resources::Load<GameSettings>(SETTINGS_PATH), nullptr);
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Settings/Other"), nullptr);
}

// One change that spoils the minimal settings: the member at `Pointer` is removed (no
// `Replacement`) or replaced, and the error names `Field` with its problem.
struct BadSettingsCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* Name;
    // A JSON pointer from the root of the document, with "/" before each step. The last step is
    // the member that is removed or set, and its parent must be an object in the minimal settings.
    const char* Pointer;
    // An empty optional means removal. A Json null would be something else: the member would stay,
    // with null as its value.
    std::optional<engine::Json> Replacement;
    // The whole message after the file name and ": ", so any change of wording in the loader has
    // to be made here too.
    const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const BadSettingsCase& badCase, std::ostream* out) { *out << badCase.Name; }

const std::vector<BadSettingsCase>& BadSettingsCases() {
    using engine::Json;
    // Single values use Json(3) with parentheses, because braces may make a one-element array.
    // Some bounds come from elsewhere: a maximum rate of 0.1 is refused with "at least 0.2"
    // because the minimum is left out and defaults to 0.2. The last two rows exceed the type and
    // not a range rule: 4294967296 is 2^32, which would wrap to 0 in 32 bits, and 1e39 is above
    // the largest float, about 3.4e38.
    static const std::vector<BadSettingsCase> cases = {
        {"WithoutPlayerSettings", "/PlayerSettings", std::nullopt, "field 'PlayerSettings' is missing"},
        {"WithoutLevelSettings", "/LevelSettings", std::nullopt, "field 'LevelSettings' is missing"},
        {"WithoutWeaponSettings", "/WeaponSettings", std::nullopt, "field 'WeaponSettings' is missing"},
        {"WithoutEnemySettings", "/EnemySettings", std::nullopt, "field 'EnemySettings' is missing"},
        {"WithoutSaveSettings", "/SaveSettings", std::nullopt, "field 'SaveSettings' is missing"},
        {"WithoutVFXSettings", "/VFXSettings", std::nullopt, "field 'VFXSettings' is missing"},
        {"GroupNotAnObject", "/LevelSettings", Json(3), "field 'LevelSettings' must be an object"},
        {"WithoutBulletPool", "/WeaponSettings/PoolSettings", std::nullopt,
         "field 'WeaponSettings.PoolSettings' is missing"},
        {"WithoutEnemyPool", "/EnemySettings/PoolSettings", std::nullopt,
         "field 'EnemySettings.PoolSettings' is missing"},
        {"WithoutEffectPool", "/VFXSettings/PoolSettings", std::nullopt, "field 'VFXSettings.PoolSettings' is missing"},
        {"WithoutHitTimes", "/EnemySettings/HitTimePerAnimation", std::nullopt,
         "field 'EnemySettings.HitTimePerAnimation' is missing"},
        {"HitTimesNotAnObject", "/EnemySettings/HitTimePerAnimation", Json::array({0.5}),
         "field 'EnemySettings.HitTimePerAnimation' must be an object"},
        {"HitTimeOfUnknownAttack", "/EnemySettings/HitTimePerAnimation/Attack3", Json(0.5),
         "field 'EnemySettings.HitTimePerAnimation.Attack3' names no EnemyAttackType 'Attack3' (expected one of "
         "Attack1, Attack2)"},
        {"HitTimeAsText", "/EnemySettings/HitTimePerAnimation/Attack1", Json("soon"),
         "field 'EnemySettings.HitTimePerAnimation.Attack1' must be a number"},
        {"PoolOfUnknownBullets", "/WeaponSettings/PoolSettings/Properties/Laser", Json{{"Prefab", "Bullet_Default"}},
         "field 'WeaponSettings.PoolSettings.Properties.Laser' names no BulletType 'Laser' (expected one of Default, "
         "Shotgun)"},
        {"PoolOfUnknownEffects", "/VFXSettings/PoolSettings/Properties/Sparks", Json{{"Prefab", "Blood_Enemy"}},
         "field 'VFXSettings.PoolSettings.Properties.Sparks' names no ParticleType 'Sparks' (expected one of "
         "Blood_Enemy, Blood_Player, Blood_Explosion)"},
        {"PoolEntryNotAnObject", "/WeaponSettings/PoolSettings/Properties/Default", Json("Bullet_Default"),
         "field 'WeaponSettings.PoolSettings.Properties.Default' must be an object"},
        {"PoolPropertiesNotAnObject", "/EnemySettings/PoolSettings/Properties", Json::array(),
         "field 'EnemySettings.PoolSettings.Properties' must be an object"},
        {"UnknownTemplate", "/EnemySettings/PoolSettings/Properties/Elite/Prefab", Json("Enemy_Ghost"),
         "field 'EnemySettings.PoolSettings.Properties.Elite.Prefab' names no template 'Enemy_Ghost'"},
        {"WithoutPrefab", "/VFXSettings/PoolSettings/Properties/Blood_Explosion/Prefab", std::nullopt,
         "field 'VFXSettings.PoolSettings.Properties.Blood_Explosion.Prefab' is missing"},
        {"FillOnInitAsText", "/WeaponSettings/PoolSettings/Properties/Default/FillOnInit", Json("yes"),
         "field 'WeaponSettings.PoolSettings.Properties.Default.FillOnInit' must be true or false"},
        {"ExpansionSizeAsFraction", "/EnemySettings/PoolSettings/Properties/Boss/ExpansionSize", Json(1.5),
         "field 'EnemySettings.PoolSettings.Properties.Boss.ExpansionSize' must be an integer"},
        {"CountdownAsFraction", "/LevelSettings/LevelCountdownDurationInSeconds", Json(180.5),
         "field 'LevelSettings.LevelCountdownDurationInSeconds' must be an integer"},
        {"PopupDelayAsFraction", "/LevelSettings/PopupDelayAfterDie", Json(0.5),
         "field 'LevelSettings.PopupDelayAfterDie' must be an integer"},
        {"AimOffsetAsText", "/PlayerSettings/AimOffset", Json("left"),
         "field 'PlayerSettings.AimOffset' must be a number"},
        {"SaveIntervalAsText", "/SaveSettings/SaveIntervalInSeconds", Json("5"),
         "field 'SaveSettings.SaveIntervalInSeconds' must be an integer"},
        {"SpawnDelayAsText", "/EnemySettings/InWaveSpawnDelayInSeconds", Json("short"),
         "field 'EnemySettings.InWaveSpawnDelayInSeconds' must be a number"},
        {"ShotgunAngleAsFlag", "/WeaponSettings/ShotgunAngleOffsetPerBullet", Json(true),
         "field 'WeaponSettings.ShotgunAngleOffsetPerBullet' must be a number"},
        // Values out of their range.
        {"NoCountdown", "/LevelSettings/LevelCountdownDurationInSeconds", Json(0),
         "field 'LevelSettings.LevelCountdownDurationInSeconds' must be at least 1 (it is 0)"},
        {"CountdownBelowZero", "/LevelSettings/LevelCountdownDurationInSeconds", Json(-5),
         "field 'LevelSettings.LevelCountdownDurationInSeconds' must be at least 1 (it is -5)"},
        {"PopupDelayBelowZero", "/LevelSettings/PopupDelayAfterDie", Json(-1),
         "field 'LevelSettings.PopupDelayAfterDie' must be at least 0 (it is -1)"},
        {"NoLevels", "/LevelSettings/MaxLevel", Json(0), "field 'LevelSettings.MaxLevel' must be at least 1 (it is 0)"},
        {"SavesEveryFrame", "/SaveSettings/SaveIntervalInSeconds", Json(0),
         "field 'SaveSettings.SaveIntervalInSeconds' must be at least 1 (it is 0)"},
        {"AimOffsetBeyondAHalfTurn", "/PlayerSettings/AimOffset", Json(200),
         "field 'PlayerSettings.AimOffset' must be from -180 to 180 (it is 200)"},
        {"AimingNeverTurns", "/PlayerSettings/LookNewTargetSpeed", Json(0),
         "field 'PlayerSettings.LookNewTargetSpeed' must be greater than 0 (it is 0)"},
        {"ShootingThresholdAboveOne", "/PlayerSettings/AimingProgressShootingThreshold", Json(2),
         "field 'PlayerSettings.AimingProgressShootingThreshold' must be from 0 to 1 (it is 2)"},
        {"ShotgunAngleBelowZero", "/WeaponSettings/ShotgunAngleOffsetPerBullet", Json(-15),
         "field 'WeaponSettings.ShotgunAngleOffsetPerBullet' must be from 0 to 180 (it is -15)"},
        {"EnemiesBackwards", "/EnemySettings/BaseSpeed", Json(-3),
         "field 'EnemySettings.BaseSpeed' must be at least 0 (it is -3)"},
        {"TurningBackwards", "/EnemySettings/RotationSpeed", Json(-1),
         "field 'EnemySettings.RotationSpeed' must be at least 0 (it is -1)"},
        {"AttackAngleBeyondAHalfTurn", "/EnemySettings/PlayerAttackAngleThreshold", Json(181),
         "field 'EnemySettings.PlayerAttackAngleThreshold' must be from 0 to 180 (it is 181)"},
        {"HitTimeBelowZero", "/EnemySettings/HitTimePerAnimation/Attack2", Json(-0.6),
         "field 'EnemySettings.HitTimePerAnimation.Attack2' must be at least 0 (it is -0.6)"},
        {"PushBelowZero", "/EnemySettings/BaseImpulseDistance", Json(-1),
         "field 'EnemySettings.BaseImpulseDistance' must be at least 0 (it is -1)"},
        {"DespawnDelayBelowZero", "/EnemySettings/DespawnDelayAfterDead", Json(-1),
         "field 'EnemySettings.DespawnDelayAfterDead' must be at least 0 (it is -1)"},
        {"SpawnRadiusBelowZero", "/EnemySettings/SpawnWaveRadius", Json(-2),
         "field 'EnemySettings.SpawnWaveRadius' must be at least 0 (it is -2)"},
        {"PathUpdatesBelowZero", "/EnemySettings/AgentSetDestinationMinRate", Json(-0.2),
         "field 'EnemySettings.AgentSetDestinationMinRate' must be greater than 0 (it is -0.2)"},
        {"PathUpdatesEveryFrame", "/EnemySettings/AgentSetDestinationMinRate", Json(0),
         "field 'EnemySettings.AgentSetDestinationMinRate' must be greater than 0 (it is 0)"},
        {"LongestPathUpdateBelowTheShortest", "/EnemySettings/AgentSetDestinationMaxRate", Json(0.1),
         "field 'EnemySettings.AgentSetDestinationMaxRate' must be at least 0.2 (it is 0.1)"},
        {"NoDistanceForTheLongestUpdate", "/EnemySettings/AgentMaxDistanceForMaxUpdateRate", Json(0),
         "field 'EnemySettings.AgentMaxDistanceForMaxUpdateRate' must be greater than 0 (it is 0)"},
        {"PoolThatNeverGrows", "/EnemySettings/PoolSettings/Properties/Boss/ExpansionSize", Json(0),
         "field 'EnemySettings.PoolSettings.Properties.Boss.ExpansionSize' must be from 1 to 10000 (it is 0)"},
        {"PoolOfAMillion", "/EnemySettings/PoolSettings/Properties/Normal/ExpansionSize", Json(1000000),
         "field 'EnemySettings.PoolSettings.Properties.Normal.ExpansionSize' must be from 1 to 10000 (it is 1000000)"},
        {"CountdownBeyondAnInteger", "/LevelSettings/LevelCountdownDurationInSeconds", Json(4294967296LL),
         "field 'LevelSettings.LevelCountdownDurationInSeconds' is out of range: 4294967296 does not fit in a 32-bit "
         "integer"},
        {"SpawnRadiusBeyondAFloat", "/EnemySettings/SpawnWaveRadius", Json(1e39),
         "field 'EnemySettings.SpawnWaveRadius' is out of range: 1e+39 does not fit in a 32-bit number"},
    };
    return cases;
}

// GameSettingsRead already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadGameSettings : public GameSettingsRead, public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadGameSettings, FailsNamingFileAndField) {
    const BadSettingsCase& badCase = GetParam();
    engine::Json json = MinimalSettings();
    const engine::Json::json_pointer pointer{badCase.Pointer};
    // Indexing by pointer adds a last member that is not there yet, so a row can also introduce
    // one: ".../HitTimePerAnimation/Attack3" gains a new key beside Attack1. Removal goes through
    // the parent, since erase takes a key of the object that holds it; for
    // "/EnemySettings/PoolSettings" that is EnemySettings and "PoolSettings".
    if (badCase.Replacement)
        json[pointer] = *badCase.Replacement;
    else
        json[pointer.parent_pointer()].erase(pointer.back());
    const std::string file = folder.Write(SETTINGS_PATH, json.dump(4));
    const std::string message =
        ThrownMessage<engine::AssetError>([] { engine::Resources::Load<GameSettings>(SETTINGS_PATH); });
    // The full text is compared, so the file, the dotted path of the field and the problem must
    // all be right, and nothing may follow them.
    EXPECT_EQ(message, file + ": " + badCase.Expected);
}

// The last argument names each test after its row, as in
// "GameSettings/BadGameSettings.FailsNamingFileAndField/NoLevels". Without it the tests would be
// numbered, and inserting a row would shift the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(GameSettings, BadGameSettings, ::testing::ValuesIn(BadSettingsCases()),
                         [](const auto& info) { return std::string{info.param.Name}; });

}  // namespace
