/*
 * Drives the save system through the game's events and checks the three places its effects show:
 * the record in memory, the save file and the log. A test usually seeds the file, starts the game,
 * raises level, enemy and damage events, then compares whole records as JSON text. A second
 * handler, subscribed after the save system, records what it finds when its turn comes, which pins
 * the order in which handlers see changes. Saves land through a separate writer, so reading the
 * folder first waits for them. The game must be started before a level starts or the record is
 * read, since there is no record until then.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Data/Character/CharacterData.h"
#include "Data/SaveData.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "SaveFileFolder.h"
#include "SaveServices.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Settings/SaveSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "WriteCounter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetReader.h"
#include "engine/storage/Storage.h"
#include "engine/writer/FileWriter.h"
#include "support/ThrownMessage.h"

namespace {

// Uses the same indentation as the save file, so one expected string serves for both the record in
// memory and the file on disk.
std::string Text(const SaveData& data) { return data.ToJson().dump(4); }

// A handler subscribed after the save system, as the UI manager's are.
struct LaterHandler {
    // Must be built after the save system it watches: the checks count on handlers running in the
    // order they subscribed.
    explicit LaterHandler(const SaveSystem& saveSystem, const SaveFileFolder& folder)
        : Save(saveSystem), Folder(folder) {
        Events::GameStates::OnGameStarted.Subscribe<&LaterHandler::OnGameStarted>(this);
        Events::GameStates::OnLevelEnd.Subscribe<&LaterHandler::OnLevelEnd>(this);
    }
    // The events outlive this object and were given its address, so both subscriptions have to go
    // with it.
    ~LaterHandler() {
        Events::GameStates::OnLevelEnd.Unsubscribe<&LaterHandler::OnLevelEnd>(this);
        Events::GameStates::OnGameStarted.Unsubscribe<&LaterHandler::OnGameStarted>(this);
    }
    // An empty value means the save system had no record yet when this handler ran, which is
    // different from a fresh record.
    void OnGameStarted() { SeenRecord = Save.Data() ? std::optional{Text(*Save.Data())} : std::nullopt; }
    // Needs a started game, since the record is dereferenced unchecked. Asking the folder waits
    // for pending writes, so SeenFile holds the level end's save only if that save was requested
    // before this handler ran.
    void OnLevelEnd(bool) {
        SeenRecord = Text(*Save.Data());
        SeenFile = Folder.Exists() ? std::optional{Folder.Read()} : std::nullopt;
    }

    // Both are borrowed, so the save system and the folder must outlive this handler.
    const SaveSystem& Save;
    const SaveFileFolder& Folder;
    std::optional<std::string> SeenRecord;
    std::optional<std::string> SeenFile;
};

TEST(SaveSystemConstruction, ResolvesItsServicesInOrderAndTouchesNoFile) {
    SaveFileFolder folder;
    engine::Engine engine;
    SaveSettings saveSettings;
    LevelSettings levelSettings;
    PlayerSystem& player = engine.GetScene().CreateGameObject("Player").AddComponent<PlayerSystem>();

    // Each probe expects the exception to name the first service still missing. Registering just
    // that one before the next probe is what proves the order in which they are resolved.
    EXPECT_NE(ThrownMessage<std::exception>([] { SaveSystem s; }).find("SaveSettings"), std::string::npos);
    ServiceLocator::Register<SaveSettings>(&saveSettings);
    EXPECT_NE(ThrownMessage<std::exception>([] { SaveSystem s; }).find("LevelSettings"), std::string::npos);
    ServiceLocator::Register<LevelSettings>(&levelSettings);
    EXPECT_NE(ThrownMessage<std::exception>([] { SaveSystem s; }).find("PlayerSystem"), std::string::npos);
    ServiceLocator::Register<PlayerSystem>(&player);

    SaveSystem saveSystem;
    // Construction alone loads nothing: the record appears only when the game start is raised.
    EXPECT_EQ(saveSystem.Data(), nullptr);
    EXPECT_TRUE(folder.Names().empty());
}

// The services come in as a protected base, so test bodies reach the folder, log and engine
// directly, and all of them exist before the constructor registers them.
class SaveSystemTest : public ::testing::Test, protected SaveServices {
protected:
    SaveSystemTest() { RegisterServices(); }

    // A new run of the app: the composition root creates the save system, the game starts.
    void StartGame() {
        // The handler goes first because it refers to the save system. The old save system is then
        // destroyed before the new one is made; a plain assignment would build the new one while
        // the old one still lived.
        later.reset();
        saveSystem.reset();
        // A level played earlier leaves its own properties on the player. Without this reset a
        // fresh record would start at 150 health instead of 100.
        player->Properties = &defaultProperties;
        saveSystem = std::make_unique<SaveSystem>();
        later = std::make_unique<LaterHandler>(*saveSystem, folder);
        Events::GameStates::OnGameStarted.Raise();
    }

    // As the level system does: the level's properties first, then the event.
    void StartLevel() {
        // The level start fills the health from the player's current properties, so raising the
        // event first would store 100 on a first level instead of 150.
        player->SetPlayerProperties(&levelProperties);
        Events::GameStates::OnLevelStarted.Raise();
    }

    // Valid only after StartGame, as the record is null before it.
    std::string Memory() const { return Text(*saveSystem->Data()); }

    // Being a member of the derived class, it is destroyed before the save system held in the
    // base, which it refers to.
    std::unique_ptr<LaterHandler> later;
};

TEST_F(SaveSystemTest, GameStartWithoutSaveDataStartsFreshProgressBeforeLaterHandlers) {
    // Only the current level gets the player's full health; the previous level's health stays 0
    // because no level has been played.
    const std::string fresh = Text(Record(Progress(1, false, 0, DEFAULT_MAX_HEALTH), Progress(1, false, 0, 0), 0));
    struct Case {
        const char* Name;
        std::optional<std::string> File;
    };
    for (const Case& c : {Case{"no file", std::nullopt}, Case{"empty file", ""}}) {
        SCOPED_TRACE(c.Name);
        folder.Remove();
        if (c.File) folder.Write(*c.File);
        StartGame();
        EXPECT_EQ(Memory(), fresh);
        EXPECT_EQ(later->SeenRecord, fresh);
        EXPECT_EQ(folder.Exists(), c.File.has_value());  // nothing written until the first save
        if (c.File) {
            EXPECT_EQ(folder.Read(), *c.File);
        }
    }
    // An empty file counts as no save, not as a damaged one, so nothing is reported.
    EXPECT_TRUE(log.Lines().empty());
}

// Loading changes nothing: the level stays under way and the health stays 37. Refilling it is left
// to the level start.
TEST_F(SaveSystemTest, GameStartWithASaveFileTakesItAsItIs) {
    const std::string saved = Text(Record(Progress(2, true, 4, 37), Progress(2, true, 9, 80), 13));
    folder.Write(saved);
    StartGame();
    EXPECT_EQ(Memory(), saved);
    EXPECT_EQ(later->SeenRecord, saved);
}

// The player starts each level at full health of its properties; the count goes on.
TEST_F(SaveSystemTest, LevelStartMarksTheLevelUnderWayWithFullHealthAndSaves) {
    struct Case {
        const char* Name;
        std::optional<SaveData> Saved;
        SaveData Expected;
    };
    // Only the started flag and the current health may change. In the continued level the count
    // stays 4 while the health goes from 37 to 150, and the previous level and the total stay as
    // they were.
    const Case cases[] = {
        {"first level of a new game", std::nullopt,
         Record(Progress(1, true, 0, LEVEL_MAX_HEALTH), Progress(1, false, 0, 0), 0)},
        {"next level", Record(Progress(2, false, 0, 90), Progress(2, true, 5, 12), 5),
         Record(Progress(2, true, 0, LEVEL_MAX_HEALTH), Progress(2, true, 5, 12), 5)},
        {"continued level", Record(Progress(2, true, 4, 37), Progress(2, true, 9, 80), 13),
         Record(Progress(2, true, 4, LEVEL_MAX_HEALTH), Progress(2, true, 9, 80), 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        folder.Remove();
        if (c.Saved) folder.Write(Text(*c.Saved));
        StartGame();
        // Created after the game start, so that it counts the level start's write alone.
        WriteCounter writes;
        StartLevel();
        EXPECT_EQ(Memory(), Text(c.Expected));
        EXPECT_EQ(folder.Read(), Text(c.Expected));
        EXPECT_EQ(writes.Count(), 1);
        Events::GameStates::OnLevelEnd.Raise(false);
    }
}

TEST_F(SaveSystemTest, EnemyDeathsCountInTheLevelAndInTotalWithoutSaving) {
    folder.Write(Text(Record(Progress(2, true, 4, 37), Progress(2, true, 9, 80), 13)));
    StartGame();
    StartLevel();
    // Reading waits for the level start's save to land, which keeps that write out of the counter
    // made next.
    const std::string file = folder.Read();
    WriteCounter writes;
    Events::Enemies::OnEnemyDead.Raise(nullptr);  // two in one frame
    Events::Enemies::OnEnemyDead.Raise(nullptr);
    // From the seeded file: 4 + 2 = 6 in the level and 13 + 2 = 15 in total, while the previous
    // level keeps its 9.
    EXPECT_EQ(saveSystem->Data()->CurrentLevelProgress.DefeatedEnemiesNumber, 6);
    EXPECT_EQ(saveSystem->Data()->TotalDefeatedEnemiesNumber, 15);
    EXPECT_EQ(saveSystem->Data()->PreviousLevelProgress.DefeatedEnemiesNumber, 9);
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_EQ(folder.Read(), file);
}

TEST_F(SaveSystemTest, DamageStoresTheHealthLeftWithoutSaving) {
    StartGame();
    StartLevel();
    WriteCounter writes;
    // Each pair is the damage and the health left after it: 150 - 15 = 135, 135 - 40 = 95, 95 - 95
    // = 0. The second number is the one stored.
    for (const auto& [damage, health] : {std::pair{15, 135}, std::pair{40, 95}, std::pair{95, 0}}) {
        Events::Player::OnDamageTake.Raise(damage, health);
        EXPECT_EQ(saveSystem->Data()->CurrentLevelProgress.CurrentHealth, health);
    }
    EXPECT_EQ(writes.Count(), 0);
}

TEST_F(SaveSystemTest, LevelEndAdvancesSnapshotsResetsSavesAndStopsAutoSaveBeforeLaterHandlers) {
    struct Case {
        const char* Name;
        int Level;
        bool Won;
        int NextLevel;
    };
    // A win moves to the next level and wraps from 3 to 1; a loss keeps the level.
    const Case cases[] = {
        {"winning level 1 of 3", 1, true, 2},
        {"winning level 2 of 3", 2, true, 3},
        {"winning the last level", 3, true, 1},
        {"losing level 2", 2, false, 2},
        {"losing the last level", 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        folder.Write(Text(Record(Progress(c.Level, false, 0, 90), Progress(c.Level, true, 6, 20), 5)));
        StartGame();
        StartLevel();
        for (int i = 0; i < 3; ++i) Events::Enemies::OnEnemyDead.Raise(nullptr);
        Events::Player::OnDamageTake.Raise(30, 120);
        // Running frames also waits for the level start's save, so the counter below sees just the
        // level end's write.
        RunFor(1.0f);

        WriteCounter writes;
        Events::GameStates::OnLevelEnd.Raise(c.Won);

        // The level number advances before the snapshot is copied, so both halves carry the next
        // level. The snapshot then holds the 3 kills and 120 health, replacing the seeded 6 and
        // 20, the total becomes 5 + 3 = 8, and the current half is reset to no kills and 150
        // health.
        const std::string expected =
            Text(Record(Progress(c.NextLevel, false, 0, LEVEL_MAX_HEALTH), Progress(c.NextLevel, true, 3, 120), 8));
        EXPECT_EQ(Memory(), expected);
        EXPECT_EQ(folder.Read(), expected);
        EXPECT_EQ(writes.Count(), 1);
        // The next handler already finds the level advanced, the snapshot taken and the file written.
        EXPECT_EQ(later->SeenRecord, expected);
        EXPECT_EQ(later->SeenFile, expected);

        // Three whole intervals, long enough for an auto-save left running to show up as extra
        // writes.
        RunFor(3 * static_cast<float>(saveSettings.SaveIntervalInSeconds));
        EXPECT_EQ(writes.Count(), 1) << "auto-save goes on after the level end";
    }
}

TEST_F(SaveSystemTest, FatalHitLeavesNoHealthInTheSnapshotAndFullHealthInTheCurrentRecord) {
    StartGame();
    StartLevel();
    // 150 - 110 leaves 40, the health the snapshot takes at the level end until the late report
    // lowers it to 0.
    Events::Player::OnDamageTake.Raise(110, 40);

    // The killing blow: the death ends the level inside the hit, before the hit is reported.
    // The report comes after its level and goes to the snapshot of that level.
    Events::GameStates::OnLevelEnd.Raise(false);
    Events::Player::OnDamageTake.Raise(40, 0);

    const std::string expected = Text(Record(Progress(1, false, 0, LEVEL_MAX_HEALTH), Progress(1, true, 0, 0), 0));
    EXPECT_EQ(Memory(), expected);
    // Damage does not save by itself, so the file would still show 40 in the snapshot; the pause
    // writes the corrected record.
    Events::OnApplicationPause.Raise();
    EXPECT_EQ(folder.Read(), expected);
}

TEST_F(SaveSystemTest, SaveFileHoldsThePrettyPrintedRecordInMemberOrder) {
    StartGame();
    StartLevel();
    Events::Enemies::OnEnemyDead.Raise(nullptr);
    Events::Enemies::OnEnemyDead.Raise(nullptr);
    Events::Player::OnDamageTake.Raise(60, 90);
    Events::GameStates::OnLevelEnd.Raise(true);

    // Spelled out by hand rather than built with Text, so a change to key names, order or
    // indentation fails here even though the other tests would follow it.
    EXPECT_EQ(folder.Read(), R"({
    "CurrentLevelProgress": {
        "LevelNumber": 2,
        "IsCurrentLevelStarted": false,
        "DefeatedEnemiesNumber": 0,
        "CurrentHealth": 150
    },
    "PreviousLevelProgress": {
        "LevelNumber": 2,
        "IsCurrentLevelStarted": true,
        "DefeatedEnemiesNumber": 2,
        "CurrentHealth": 90
    },
    "TotalDefeatedEnemiesNumber": 2
})");
    // Saves pass through a temporary file, and none may remain once the write is done.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData"}));
}

TEST_F(SaveSystemTest, AutoSavesWhileALevelRunsInEveryLevelOfTheRun) {
    saveSettings.SaveIntervalInSeconds = 4;
    StartGame();
    WriteCounter writes;
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "first level" : "second level");
        // The counter runs across both levels, so each pass measures from its own start: 0 for the
        // first and 4 for the second.
        const int before = writes.Count();
        StartLevel();
        EXPECT_EQ(writes.Count(), before + 1);
        Events::Enemies::OnEnemyDead.Raise(nullptr);
        // Checks stay a quarter of a second away from the 4 s and 8 s marks, so rounding in the
        // summed frame times cannot tip a save to the wrong side.
        RunFor(3.75f);
        EXPECT_EQ(writes.Count(), before + 1);
        RunFor(0.5f);  // 4.25 s
        EXPECT_EQ(writes.Count(), before + 2);
        EXPECT_EQ(folder.Read(), Memory()) << "the auto-save writes the record as it stands";
        Events::Enemies::OnEnemyDead.Raise(nullptr);
        RunFor(4.0f);  // 8.25 s
        EXPECT_EQ(writes.Count(), before + 3);
        EXPECT_EQ(folder.Read(), Memory());

        Events::GameStates::OnLevelEnd.Raise(won);
        EXPECT_EQ(writes.Count(), before + 4);
        // Five intervals between levels with no write; the next level start has to set the
        // auto-save going again.
        RunFor(20.0f);
        EXPECT_EQ(writes.Count(), before + 4);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemTest, PauseAndQuitSaveTheLevelUnderWay) {
    struct Case {
        const char* Name;
        const Event<>& Raised;
    };
    for (const Case& c : {Case{"pause", Events::OnApplicationPause}, Case{"quit", Events::OnApplicationQuit}}) {
        SCOPED_TRACE(c.Name);
        folder.Remove();
        StartGame();
        StartLevel();
        // Kills and damage stay in memory only, so the 2 kills and 70 health can reach the file
        // only through the event raised below.
        Events::Enemies::OnEnemyDead.Raise(nullptr);
        Events::Enemies::OnEnemyDead.Raise(nullptr);
        Events::Player::OnDamageTake.Raise(80, 70);

        c.Raised.Raise();
        const std::string underWay = Text(Record(Progress(1, true, 2, 70), Progress(1, false, 0, 0), 2));
        EXPECT_EQ(folder.Read(), underWay);

        // The app is killed and started again: the level is still under way.
        StartGame();
        EXPECT_EQ(Memory(), underWay);
    }
}

TEST_F(SaveSystemTest, FailedWriteIsOneErrorLineTheGameGoesOnAndTheNextSavePointTriesAgain) {
    StartGame();
    StartLevel();
    // Waits for the level start's save, so that it lands before the failing hook is set and can
    // serve as the last good file.
    const std::string file = folder.Read();
    engine::Storage::SetWriteStageHook([](engine::Storage::WriteStage stage) {
        // Thrown once the temporary file is written but before it takes the place of the real one,
        // which is why the old content must survive.
        if (stage == engine::Storage::WriteStage::TemporaryWritten) throw std::runtime_error("No space left on device");
    });
    Events::GameStates::OnLevelEnd.Raise(true);
    EXPECT_EQ(later->SeenRecord, Memory()) << "the handlers after the save system ran";
    // Reading also waits for the failed write to finish, so the error line is there to be checked
    // next.
    EXPECT_EQ(folder.Read(), file) << "the last good file stays";
    EXPECT_EQ(log.Lines(engine::LogLevel::Error),
              std::vector<std::string>{DataSaveService<SaveData>::WriteFailureLine("No space left on device")});

    WriteCounter writes;
    RunFor(3 * static_cast<float>(saveSettings.SaveIntervalInSeconds));
    EXPECT_EQ(writes.Count(), 0) << "the level end stopped the auto-save all the same";
    StartLevel();
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(folder.Read(), Memory());
}

TEST_F(SaveSystemTest, AQuitWhoseSaveFailsTellsTheEngineAndAFailedPauseIsAnErrorLine) {
    StartGame();
    StartLevel();
    engine.System<engine::FileWriter>().Wait();  // the level start's save is not this test's
    engine::Storage::SetWriteStageHook([](engine::Storage::WriteStage stage) {
        if (stage == engine::Storage::WriteStage::TemporaryOpened) throw std::runtime_error("Read-only file system");
    });
    Events::OnApplicationPause.Raise();
    // Neither a frame nor a wait comes between, so the pause must have the outcome of its save
    // before Raise returns.
    EXPECT_EQ(log.Lines(engine::LogLevel::Error),
              std::vector<std::string>{DataSaveService<SaveData>::WriteFailureLine("Read-only file system")});
    EXPECT_EQ(engine.Failure(), std::nullopt);

    // Drops the pause's line, so the empty log below shows that the first failed quit is reported
    // to the engine alone.
    log.Clear();
    Events::OnApplicationQuit.Raise();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine.Failure(), std::optional<std::string>{"Cannot save the progress at quit: Read-only file system"});

    // A game that had failed before keeps that reason; the failed quit goes to the log.
    Events::OnApplicationQuit.Raise();
    EXPECT_EQ(log.Lines(engine::LogLevel::Error),
              std::vector<std::string>{"Cannot save the progress at quit: Read-only file system"});
}

TEST_F(SaveSystemTest, DefeatedCountsStopAtTheLargestNumberTheFileHolds) {
    constexpr int MAX = std::numeric_limits<int>::max();
    // One below the limit with three kills to come: the first reaches the largest int and the
    // other two must leave it there, since going on would overflow. The level's count and the
    // total are capped alike.
    folder.Write(Text(Record(Progress(1, false, MAX - 1, 90), Progress(1, true, 0, 20), MAX - 1)));
    StartGame();
    StartLevel();
    for (int i = 0; i < 3; ++i) Events::Enemies::OnEnemyDead.Raise(nullptr);
    EXPECT_EQ(saveSystem->Data()->CurrentLevelProgress.DefeatedEnemiesNumber, MAX);
    EXPECT_EQ(saveSystem->Data()->TotalDefeatedEnemiesNumber, MAX);
}

TEST_F(SaveSystemTest, DamagedSaveFileIsKeptAsideAndTheGameStartsWithFreshProgress) {
    // Cut off in the middle of a key, as by a write that stopped halfway, so it cannot be parsed.
    const std::string damaged = "{\n    \"CurrentLevelProgress\": {\n        \"LevelNumber\": 3,\n        \"IsCurr";
    folder.Write(damaged);
    StartGame();

    const std::string fresh = Text(Record(Progress(1, false, 0, DEFAULT_MAX_HEALTH), Progress(1, false, 0, 0), 0));
    EXPECT_EQ(Memory(), fresh);
    EXPECT_EQ(later->SeenRecord, fresh) << "the game start went on";
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Level, engine::LogLevel::Error);
    EXPECT_NE(log.Entries()[0].Text.find(folder.File()), std::string::npos) << log.Entries()[0].Text;
    EXPECT_NE(log.Entries()[0].Text.find("malformed JSON"), std::string::npos) << log.Entries()[0].Text;
    // The damaged file is renamed, not copied, so no PlayerData exists until the first save.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData.damaged-1"}));

    // The first save creates a new PlayerData beside the one kept aside, whose content must stay
    // unchanged.
    StartLevel();
    EXPECT_EQ(folder.Read(), Memory());
    EXPECT_EQ(folder.Read("PlayerData.damaged-1"), damaged);
}

}  // namespace
