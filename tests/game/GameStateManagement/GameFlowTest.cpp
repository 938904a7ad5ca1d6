/*
 * Plays the game from its start panel to its result panels and checks the panels, the save data,
 * the countdown, the enemy waves and the deletion of stored data. Most tests load a TestWorld,
 * press the open panel to start a level, and then let game time run or raise the events that end a
 * level. Results are read from the open panel, from the save or from the log. Save files and
 * authored assets are written before the world loads, so that loading picks them up. The last
 * fixture needs no world: it runs a GameStateManager directly on a folder of its own.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/UI/UIPanel.h"
#include "GameStateManagement/GameStateManager.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/resources/Json.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "engine/writer/FileWriter.h"
#include "support/TestFolder.h"
#include "support/TestWorld.h"
#include "support/TextFile.h"
#include "support/ThrownMessage.h"

namespace {

constexpr float COUNTDOWN = 5.0f;  // the world's LevelCountdownDurationInSeconds

// Gives "none" when no panel is open, so a test can compare strings without checking for null
// first.
std::string PanelKind(TestWorld& world) {
    UIPanel* panel = world.OpenPanel();
    return panel ? std::string{EnumName(panel->PanelType())} : "none";
}

// Needs an open panel, since the pointer is used unchecked; tests call it where a panel is
// expected to be up.
std::string LevelLine(TestWorld& world) { return world.OpenPanel()->LevelText()->GetText(); }

class GameFlowTest : public ::testing::Test {
protected:
    void Start() {
        world.Load();
        world.Tick();  // Start: the game-start state is entered
    }
    // Presses the open panel and plays the level until its result panel opens.
    void PlayLevelToItsEnd() {
        // Pressing starts the level, and the countdown then takes COUNTDOWN seconds. The extra 3
        // seconds leave room for the frames spent loading the level and for the result panel to
        // appear. A failed assertion leaves this helper but not the test that called it.
        world.PressPanel();
        world.RunFor(COUNTDOWN);
        ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 3.0f));
    }

    TestWorld world;
};

TEST_F(GameFlowTest, FreshStartWinsThreeLevelsAndComesBackToTheFirst) {
    Start();
    EXPECT_EQ(PanelKind(world), "FirstStart");
    EXPECT_EQ(LevelLine(world), "Level 1");
    // A result panel already shows the level that comes next: winning level 1 shows "Level 2", and
    // winning the third level wraps round to "Level 1".
    const std::vector<std::pair<const char*, const char*>> results{
        {"Won", "Level 2"}, {"Won", "Level 3"}, {"RestartGame", "Level 1"}};
    for (const auto& [kind, line] : results) {
        PlayLevelToItsEnd();
        EXPECT_EQ(PanelKind(world), kind);
        EXPECT_EQ(LevelLine(world), line);
    }
    const SaveData& save = world.Save();
    EXPECT_EQ(save.CurrentLevelProgress.LevelNumber, 1);
    EXPECT_FALSE(save.CurrentLevelProgress.IsCurrentLevelStarted);
    EXPECT_EQ(save.PreviousLevelProgress.LevelNumber, 1);
    world.Engine().System<engine::FileWriter>().Wait();  // the level end's save is written in the background
    std::ifstream file(world.SaveFile());
    std::stringstream text;
    text << file.rdbuf();
    // Looks for the text exactly as written, including the space after the colon, so it depends on
    // how the save is formatted.
    EXPECT_NE(text.str().find("\"LevelNumber\": 1"), std::string::npos);
}

TEST_F(GameFlowTest, CountdownSendsNPlusOneTicksAndEndsAtNSeconds) {
    // Static because the handlers below are passed as template arguments and cannot capture
    // locals. Statics keep their values if the test is repeated in one process, which is why both
    // are reset first.
    static std::vector<std::pair<int, double>> ticks;
    static double endedAt = -1.0;
    ticks.clear();
    endedAt = -1.0;
    Events::Level::OnLevelCountdownTick.Subscribe<[](int s) {
        ticks.emplace_back(s, engine::Engine::Current().GetClock().GameTime());
    }>();
    Events::Level::OnLevelCountdownEnd.Subscribe<[] { endedAt = engine::Engine::Current().GetClock().GameTime(); }>();
    Start();
    world.PressPanel();
    world.Tick();  // the level asset loads on a later frame
    ASSERT_EQ(ticks.size(), 1u);
    // Times are measured from the first tick and not from the press, so the loading frame does not
    // count.
    const double start = ticks.front().second;
    world.RunFor(COUNTDOWN + 0.5f);
    // The full count is sent twice, at 0 s and again at 1 s, and then falls to 1 at 5 s: six ticks
    // for a countdown of five.
    const std::vector<int> expected{5, 5, 4, 3, 2, 1};
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first, expected[i]);
        // The expected time works out to i seconds: 0 for the first tick, then (i - 1) + 1. The
        // tolerance of 0.02 s is slightly more than one frame of 1/60 s.
        EXPECT_NEAR(ticks[i].second - start, static_cast<double>(i == 0 ? 0 : i - 1) + (i == 0 ? 0.0 : 1.0), 0.02);
    }
    EXPECT_NEAR(endedAt - start, COUNTDOWN, 0.02);
    EXPECT_EQ(PanelKind(world), "Won");
}

TEST_F(GameFlowTest, ContinueOnlyForTheFirstLevelOfTheRun) {
    // The save describes a level 2 that was begun and left with three enemies defeated, which is
    // what makes the start panel "Continue".
    world.WriteSave(R"({"CurrentLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": true,
        "DefeatedEnemiesNumber": 3, "CurrentHealth": 40}, "PreviousLevelProgress": {"LevelNumber": 2,
        "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": 6, "CurrentHealth": 0},
         "TotalDefeatedEnemiesNumber": 9})");
    Start();
    EXPECT_EQ(PanelKind(world), "Continue");
    EXPECT_EQ(LevelLine(world), "Level 2");
    EXPECT_EQ(world.OpenPanel()->DefeatedNumberText()->GetText(), "3");
    world.PressPanel();
    world.RunFor(1.0f);
    // A continued level starts again from its first wave, and nothing is reset at its start.
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
    EXPECT_EQ(world.Save().CurrentLevelProgress.DefeatedEnemiesNumber, 3);
    world.RunFor(COUNTDOWN);
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 3.0f));
    EXPECT_EQ(PanelKind(world), "Won");
    EXPECT_EQ(world.OpenPanel()->DefeatedNumberText()->GetText(), "3");
    // The level after the continued one begins afresh, so its count is back at 0 instead of
    // carrying on from 3.
    PlayLevelToItsEnd();
    EXPECT_EQ(PanelKind(world), "RestartGame");
    EXPECT_EQ(world.OpenPanel()->DefeatedNumberText()->GetText(), "0");
}

TEST_F(GameFlowTest, LevelCompleteEventEndsALevelOnlyWhileItIsPlaying) {
    Start();
    // Raised before the level is started, while the start panel is open, and expected to change
    // nothing.
    Events::Level::OnLevelCountdownEnd.Raise();
    world.RunFor(0.5f);
    EXPECT_EQ(PanelKind(world), "FirstStart");

    world.PressPanel();
    world.RunFor(1.0f);
    EXPECT_EQ(PanelKind(world), "none");
    Events::Level::OnLevelCountdownEnd.Raise();
    // No frame runs between the event and this check: the result panel opens during Raise itself.
    EXPECT_EQ(PanelKind(world), "Won");

    Events::Level::OnLevelCountdownEnd.Raise();  // on the result panel: nothing handles it
    // Runs past the 5 seconds of the level's own countdown as well, so a countdown left running
    // would show up here. If the level were ended a second time, the saved level number would be
    // 3.
    world.RunFor(COUNTDOWN + 1.0f);
    EXPECT_EQ(PanelKind(world), "Won");
    EXPECT_EQ(world.Save().CurrentLevelProgress.LevelNumber, 2);
}

TEST_F(GameFlowTest, PlayerDeathLosesTheLevelAfterThePopupDelay) {
    Start();
    world.PressPanel();
    world.RunFor(1.0f);
    Events::Player::OnPlayerDead.Raise();
    // The death does not open the panel at once; it is there one second later.
    EXPECT_EQ(PanelKind(world), "none");
    world.RunFor(1.0f);
    EXPECT_EQ(PanelKind(world), "Dead");
    EXPECT_EQ(LevelLine(world), "Level 1");
    // Completing the level after the loss must not count as a win, which would move the save on to
    // level 2.
    Events::Level::OnLevelCountdownEnd.Raise();  // the state has moved on
    EXPECT_EQ(world.Save().CurrentLevelProgress.LevelNumber, 1);
}

TEST_F(GameFlowTest, MissingLevelAssetPlaysTheFirstLevelInstead) {
    world.WriteSave(R"({"CurrentLevelProgress": {"LevelNumber": 7, "IsCurrentLevelStarted": false,
        "DefeatedEnemiesNumber": 0, "CurrentHealth": 200}, "PreviousLevelProgress": {"LevelNumber": 7,
        "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": 0, "CurrentHealth": 0},
         "TotalDefeatedEnemiesNumber": 0})");
    Start();
    // The panel takes its number from the save; the missing asset is noticed after the press, when
    // the level is loaded.
    EXPECT_EQ(LevelLine(world), "Level 7");
    world.PressPanel();
    world.RunFor(0.5f);
    EXPECT_EQ(world.Log().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"No level asset at Data/Levels/Level_7; the game goes on from level 1."});
    // The fallback is written into the save, so the win that follows leads to level 2 and not to
    // level 8.
    EXPECT_EQ(world.Save().CurrentLevelProgress.LevelNumber, 1);
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
    world.RunFor(COUNTDOWN);
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 3.0f));
    EXPECT_EQ(LevelLine(world), "Level 2");
}

TEST_F(GameFlowTest, DelayedDespawnLeavesAnEnemySpawnedAgainAlone) {
    Start();
    world.PressPanel();
    world.RunFor(0.5f);  // level 1's first wave starts at once
    auto enemies = world.Scene().FindObjectsOfType<Enemy>();
    ASSERT_FALSE(enemies.empty());
    Enemy* dead = enemies.back();
    // Starts the delayed return to the pool. The level then ends before that delay is over, which
    // leaves a pending return for an enemy that is already back.
    Events::Enemies::OnEnemyDead.Raise(dead);
    Events::Level::OnLevelCountdownEnd.Raise();  // the level ends: every enemy goes back
    EXPECT_FALSE(dead->GetGameObject().ActiveSelf());
    world.PressPanel();  // level 2's first wave starts at once and takes the enemy again
    // 0.3 s is less than the despawn delay, which the next test places between 0.45 and 0.55 s.
    // The enemy is therefore active here because it was spawned again, and the old return is still
    // to come.
    world.RunFor(0.3f);
    ASSERT_TRUE(dead->GetGameObject().ActiveSelf());
    world.RunFor(1.0f);  // the pending despawn has come due
    EXPECT_TRUE(dead->GetGameObject().ActiveSelf());
}

TEST_F(GameFlowTest, DeadEnemyGoesBackToItsPoolAfterTheDelay) {
    Start();
    world.PressPanel();
    world.RunFor(0.5f);
    Enemy* dead = world.Scene().FindObjectsOfType<Enemy>().front();
    Events::Enemies::OnEnemyDead.Raise(dead);
    // The two waits bracket the delay: still active at 0.45 s, gone at 0.55 s.
    world.RunFor(0.45f);
    EXPECT_TRUE(dead->GetGameObject().ActiveSelf());
    world.RunFor(0.1f);
    EXPECT_FALSE(dead->GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Save().CurrentLevelProgress.DefeatedEnemiesNumber, 1);
}

// A wave timetable the spawner cannot keep as authored: what of it the spawner plays, and the
// level plays on to its result.
struct WaveCase {
    const char* Name;
    std::string Waves;  // the level's "Waves", as authored
    float InWaveDelay;
    int WavesStarted;   // times OnWaveSpawned was raised
    int EnemiesPlaced;
    int ErrorLines;     // each "Delay does not allow a negative delay."
};

// Counted in a namespace variable because the handler is subscribed as a template argument and has
// no state of its own.
int WavesStarted = 0;
void CountWave() { ++WavesStarted; }

int EnemiesPlaced(TestWorld& world) {
    int placed = 0;
    // Adds up spawns over all instances in the pool, including the inactive ones, because by the
    // time of the check enemies may have gone back. An instance used twice counts twice.
    for (const Enemy* enemy : world.Scene().Find("Pool_Enemy_Normal")->GetComponentsInChildren<Enemy>(true))
        placed += enemy->SpawnCount();
    return placed;
}

TEST(LevelWaves, WhatTheSpawnerCannotPlayAsAuthoredEndsOrThinsTheTimetableAndTheLevelPlaysOn) {
    // Doubled braces are literal braces for fmt; the single pairs take the time and the number of
    // enemies.
    auto wave = [](double at, int enemies) {
        return fmt::format(R"({{"EnemiesType": "Normal", "SpawnTimeAfterLevelStart": {}, "EnemyNumber": {}}})", at,
                           enemies);
    };
    // Delays run from one wave to the next, so times 0, 2, 1, 3 need a delay of -1 before the
    // third wave: one error is logged, two waves with 2 + 1 = 3 enemies have been placed, and the
    // wave at 3 is never reached. A negative in-wave delay stops just the wave it occurs in: both
    // waves start, each places one enemy and logs one error.
    const WaveCase cases[] = {
        {"waves as authored", fmt::format("[{}, {}]", wave(0, 2), wave(1, 1)), 0.3f, 2, 3, 0},
        {"a wave listed after a later one ends the timetable there",
         fmt::format("[{}, {}, {}, {}]", wave(0, 2), wave(2, 1), wave(1, 1), wave(3, 1)), 0.3f, 2, 3, 1},
        {"a first wave before the level start ends the timetable at once",
         fmt::format("[{}, {}]", wave(-1, 2), wave(1, 1)), 0.3f, 0, 0, 1},
        {"a wave of 0 enemies places none and is still announced", fmt::format("[{}, {}]", wave(0, 0), wave(1, 2)),
         0.3f, 2, 2, 0},
        {"a wave of fewer than 0 enemies places none and is still announced",
         fmt::format("[{}, {}]", wave(0, -5), wave(1, 1)), 0.3f, 2, 1, 0},
        {"a negative in-wave delay ends each wave after its first enemy",
         fmt::format("[{}, {}]", wave(0, 3), wave(1, 3)), -0.3f, 2, 2, 2},
        {"a level without waves spawns nothing", "[]", 0.3f, 0, 0, 0},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TestWorld world;
        world.Author("Resources/Data/Levels/Level_1.json",
                     R"({"type": "LevelData", "PlayerProperties": "Data/Player/PlayerProperties_Level1", "Waves": )" +
                         c.Waves + "}");
        // Takes the shipped settings and replaces a single value, so the other settings stay as
        // the game has them.
        engine::Json settings =
            engine::Json::parse(ReadText(world.AssetsFolder() / "Resources/Settings/GameSettings.json"));
        settings["EnemySettings"]["InWaveSpawnDelayInSeconds"] = c.InWaveDelay;
        world.Author("Resources/Settings/GameSettings.json", settings.dump(4));
        // The counter outlives each case's world and has to start from zero every time.
        WavesStarted = 0;
        Events::Enemies::OnWaveSpawned.Subscribe<&CountWave>();
        world.Load();
        world.Tick();
        world.PressPanel();
        world.RunFor(COUNTDOWN);
        ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 3.0f));
        Events::Enemies::OnWaveSpawned.Unsubscribe<&CountWave>();

        EXPECT_EQ(PanelKind(world), "Won");
        EXPECT_EQ(world.Engine().Failure(), std::nullopt);
        EXPECT_EQ(WavesStarted, c.WavesStarted);
        EXPECT_EQ(EnemiesPlaced(world), c.EnemiesPlaced);
        // Compares the whole list of errors: it must hold exactly ErrorLines copies of this
        // message, so any other error fails the case too.
        EXPECT_EQ(
            world.Log().Lines(engine::LogLevel::Error),
            std::vector<std::string>(static_cast<std::size_t>(c.ErrorLines), "Delay does not allow a negative delay."));
    }
}

class ClearPersistentData : public ::testing::Test {
protected:
    // `data` is a member and so is initialised before this body runs, though it is declared
    // further down.
    ClearPersistentData() { engine::Storage::SetPersistentDataPath(data.string()); }
    void Put(const std::string& name) const {
        // Creates the parent folders first, so a name such as "docs/letter.txt" also makes the
        // folder "docs".
        std::filesystem::create_directories((data / name).parent_path());
        std::ofstream(data / name) << "{}";
    }
    std::vector<std::string> Lines(engine::LogLevel level) const { return log.Lines(level); }

    std::filesystem::path data = TestFolder() / "data";
    engine::LogCapture log;
    GameStateManager manager;
};

TEST_F(ClearPersistentData, DeletesTheGamesOwnFolderOrSaysThereIsNone) {
    // The names that count as the game's own: the save, its .tmp file, and damaged copies that end
    // in a number of one or more digits.
    for (const char* name : {"PlayerData", "PlayerData.tmp", "PlayerData.damaged-1", "PlayerData.damaged-12"})
        Put(name);
    manager.ClearPersistentData();
    EXPECT_FALSE(std::filesystem::exists(data));
    // The folder is gone by now, so the second call reports that no data directory was found,
    // while the first reported that all data was deleted.
    manager.ClearPersistentData();
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"Tüm veriler silindi!", "Veri dizini bulunamadı."}));
}

TEST_F(ClearPersistentData, RefusesAFolderThatHoldsAnythingElseAndDeletesNothing) {
    struct Case {
        const char* Foreign;
        const char* Named;  // in the error
    };
    // The error names the entry found directly in the data folder, so a letter inside "docs" is
    // reported as "docs, a folder". "PlayerData.damaged-x" is refused because its ending is not a
    // number, and "PlayerData.bak" because sharing the save's name is not enough.
    for (const Case& c :
         {Case{"docs/letter.txt", "docs, a folder"}, Case{"notes.txt", "notes.txt"},
          Case{"PlayerData.damaged-x", "PlayerData.damaged-x"}, Case{"PlayerData.bak", "PlayerData.bak"}}) {
        SCOPED_TRACE(c.Foreign);
        // Each case starts from an empty folder; otherwise the foreign file of the case before
        // would still be there and could be the one named.
        std::filesystem::remove_all(data);
        Put("PlayerData");
        Put(c.Foreign);
        const std::string message = ThrownMessage<std::runtime_error>([&] { manager.ClearPersistentData(); });
        EXPECT_NE(message.find(c.Named), std::string::npos) << message;
        EXPECT_NE(message.find("not the game's; nothing was deleted"), std::string::npos) << message;
        // The game's own file must survive as well: the refusal comes before anything is deleted.
        EXPECT_TRUE(std::filesystem::exists(data / "PlayerData"));
        EXPECT_TRUE(std::filesystem::exists(data / c.Foreign));
    }
    EXPECT_TRUE(Lines(engine::LogLevel::Info).empty());
}

}  // namespace
