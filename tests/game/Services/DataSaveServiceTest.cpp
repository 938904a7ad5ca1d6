#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Data/SaveData.h"
#include "SaveFileFolder.h"
#include "SaveServices.h"
#include "Services/DataSaveService.h"
#include "WriteCounter.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

using engine::Storage;

namespace {

class DataSaveServiceTest : public ::testing::Test, protected SaveRun {
protected:
    DataSaveService<SaveData> MakeService(int interval = 5, bool autoSave = false) {
        return DataSaveService<SaveData>(autoSave, interval, folder.File());
    }
};

TEST_F(DataSaveServiceTest, HoldsNoRecordBeforeInitializeAndTouchesNoFile) {
    auto service = MakeService();
    EXPECT_EQ(service.Data(), nullptr);
    service.Save();  // nothing to write yet
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(DataSaveServiceTest, MissingOrBlankFileLoadsAsNoData) {
    struct Case {
        const char* Name;
        std::optional<std::string> Text;
    };
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"empty", ""}, Case{"whitespace", " \n\t\r\n"},
                          Case{"byte-order mark only", "\xEF\xBB\xBF"}}) {
        SCOPED_TRACE(c.Name);
        folder.Remove();
        if (c.Text) folder.Write(*c.Text);
        auto service = MakeService();
        bool found = true;
        service.Initialize(found);
        EXPECT_FALSE(found);
        ASSERT_NE(service.Data(), nullptr);
        EXPECT_EQ(service.Data()->ToJson(), SaveData{}.ToJson());
        EXPECT_TRUE(log.Lines().empty());
        if (c.Text) {
            EXPECT_EQ(folder.Read(), *c.Text);
        } else {
            EXPECT_FALSE(folder.Exists());
        }
    }
}

TEST_F(DataSaveServiceTest, ReadsTheSavedRecord) {
    const SaveData saved = Record(Progress(2, true, 7, 35), Progress(2, true, 12, 60), 19);
    folder.Write(saved.ToJson().dump(4));
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    EXPECT_TRUE(found);
    EXPECT_EQ(service.Data()->ToJson(), saved.ToJson());
}

TEST_F(DataSaveServiceTest, MembersLeftOutTakeTheCodeDefaultsAndUnknownOnesAreIgnored) {
    struct Case {
        const char* Text;
        SaveData Expected;
    };
    const Case cases[] = {
        {"{}", SaveData{}},
        {R"({"CurrentLevelProgress": {"LevelNumber": 3}})", Record(Progress(3, false, 0, 0), Progress(1, false, 0, 0), 0)},
        {R"({"PreviousLevelProgress": {"IsCurrentLevelStarted": true, "CurrentHealth": 40}, "TotalDefeatedEnemiesNumber": 8})",
         Record(Progress(1, false, 0, 0), Progress(1, true, 0, 40), 8)},
        {R"({"Version": 2, "CurrentLevelProgress": {"LevelNumber": 2, "Score": "high"}})",
         Record(Progress(2, false, 0, 0), Progress(1, false, 0, 0), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        folder.Write(c.Text);
        auto service = MakeService();
        bool found = false;
        service.Initialize(found);
        EXPECT_TRUE(found);
        EXPECT_EQ(service.Data()->ToJson(), c.Expected.ToJson());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSaveServiceTest, DamagedFileIsKeptAsideWithOneErrorLineAndLoadsAsNoData) {
    struct Case {
        const char* Text;
        const char* Problem;  // part of the error line
    };
    const Case cases[] = {
        {"{", "malformed JSON"},
        {"{\n    \"CurrentLevelProgress\": {\n        \"LevelNumber\": 2,", "malformed JSON"},
        {"PlayerData", "malformed JSON"},
        {"[1, 2]", "the root must be an object"},
        {"42", "the root must be an object"},
        {"null", "the root must be an object"},
        {R"("progress")", "the root must be an object"},
        {R"({"TotalDefeatedEnemiesNumber": "five"})", "'TotalDefeatedEnemiesNumber' must be an integer"},
        {R"({"CurrentLevelProgress": 3})", "'CurrentLevelProgress' must be an object"},
        {R"({"CurrentLevelProgress": null})", "'CurrentLevelProgress' must be an object"},
        {R"({"PreviousLevelProgress": {"IsCurrentLevelStarted": 1}})",
         "'PreviousLevelProgress.IsCurrentLevelStarted' must be true or false"},
        {R"({"CurrentLevelProgress": {"LevelNumber": 2.5}})", "'CurrentLevelProgress.LevelNumber' must be an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        for (const std::string& name : folder.Names()) folder.Remove(name);
        log.Clear();
        folder.Write(c.Text);

        auto service = MakeService();
        bool found = true;
        ASSERT_NO_THROW(service.Initialize(found));

        EXPECT_FALSE(found);
        EXPECT_EQ(service.Data()->ToJson(), SaveData{}.ToJson());
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData.damaged-1"}));
        EXPECT_EQ(folder.Read("PlayerData.damaged-1"), c.Text);
        ASSERT_EQ(log.Entries().size(), 1u);
        const engine::LogEntry& line = log.Entries()[0];
        EXPECT_EQ(line.Level, engine::LogLevel::Error);
        EXPECT_NE(line.Text.find(folder.File()), std::string::npos) << line.Text;
        EXPECT_NE(line.Text.find(c.Problem), std::string::npos) << line.Text;
        EXPECT_NE(line.Text.find(folder.File("PlayerData.damaged-1")), std::string::npos) << line.Text;
    }
}

TEST_F(DataSaveServiceTest, DamagedFileTakesTheFirstFreeNameAndLeavesEarlierOnes) {
    folder.Write("first", "PlayerData.damaged-1");
    folder.Write("second", "PlayerData.damaged-2");
    folder.Write("{ third");
    auto service = MakeService();
    bool found = true;
    service.Initialize(found);
    EXPECT_FALSE(found);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData.damaged-1", "PlayerData.damaged-2", "PlayerData.damaged-3"}));
    EXPECT_EQ(folder.Read("PlayerData.damaged-1"), "first");
    EXPECT_EQ(folder.Read("PlayerData.damaged-2"), "second");
    EXPECT_EQ(folder.Read("PlayerData.damaged-3"), "{ third");
}

TEST_F(DataSaveServiceTest, InterruptedSaveLeavesTheOldFileOrTheNewOne) {
    using Stage = Storage::WriteStage;
    const std::string oldText = Record(Progress(2, true, 3, 70), Progress(1, false, 0, 0), 3).ToJson().dump(4);
    struct Case {
        Stage CrashAfter;
        bool NewFileInPlace;
    };
    const Case cases[] = {{Stage::TemporaryOpened, false},
                          {Stage::TemporaryWritten, false},
                          {Stage::TemporaryFlushed, false},
                          {Stage::TemporaryClosed, false},
                          {Stage::Replaced, true}};
    for (const bool hadFile : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(c.CrashAfter) << (hadFile ? ", over a file" : ", first save"));
            folder.Remove();
            if (hadFile) folder.Write(oldText);
            auto service = MakeService();
            bool found = false;
            service.Initialize(found);
            service.Data()->CurrentLevelProgress.DefeatedEnemiesNumber = 9;
            service.Data()->TotalDefeatedEnemiesNumber = 9;
            const std::string newText = service.Data()->ToJson().dump(4);

            Storage::SetWriteStageHook([&](Stage stage) {
                if (stage == c.CrashAfter) throw std::runtime_error("simulated crash");
            });
            EXPECT_THROW(service.Save(), std::runtime_error);
            Storage::SetWriteStageHook({});

            if (c.NewFileInPlace) {
                EXPECT_EQ(folder.Read(), newText);
            } else if (hadFile) {
                EXPECT_EQ(folder.Read(), oldText);
            } else {
                EXPECT_FALSE(folder.Exists());
            }
        }
    }
}

TEST_F(DataSaveServiceTest, AutoSavesEveryIntervalOfScaledGameTime) {
    struct Case {
        int Interval;
        float TimeScale;
    };
    for (const Case& c : {Case{5, 1.0f}, Case{2, 1.0f}, Case{5, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.Interval << " s at scale " << c.TimeScale);
        engine.GetClock().SetTimeScale(c.TimeScale);
        auto service = MakeService(c.Interval);
        bool found = false;
        service.Initialize(found);
        WriteCounter writes;
        service.StartAutoSave();

        std::vector<int> saveFrames;
        const int period = static_cast<int>(std::lround(c.Interval / c.TimeScale / DT));
        for (int frame = 1; frame <= 3 * period + 5; ++frame) {
            const int before = writes.Count();
            engine.Tick(DT);
            if (writes.Count() != before) saveFrames.push_back(frame);
        }
        ASSERT_EQ(saveFrames.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(saveFrames[k], (k + 1) * period, 1) << "save " << k + 1;
        service.StopAutoSave();
        RunFor(1.0f);
    }
}

TEST_F(DataSaveServiceTest, InitializeStartsTheLoopOnlyWhenConstructedWithAutoSave) {
    for (const bool autoSave : {true, false}) {
        SCOPED_TRACE(autoSave);
        auto service = MakeService(5, autoSave);
        bool found = false;
        WriteCounter writes;
        service.Initialize(found);
        RunFor(10.5f);
        EXPECT_EQ(writes.Count(), autoSave ? 2 : 0);
        service.StopAutoSave();
        RunFor(1.0f);
    }
}

TEST_F(DataSaveServiceTest, StopDuringTheWaitEndsTheLoopWithoutASave) {
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    WriteCounter writes;
    service.StartAutoSave();
    RunFor(2.5f);
    service.StopAutoSave();
    RunFor(20.0f);
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataSaveServiceTest, StartAfterStopRunsOneNewLoopOnItsOwnTimer) {
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    WriteCounter writes;
    service.StartAutoSave();
    RunFor(2.5f);
    service.StopAutoSave();
    service.StartAutoSave();  // same frame: the stopped loop must not save at 5 s
    RunFor(4.75f);            // 7.25 s
    EXPECT_EQ(writes.Count(), 0);
    RunFor(0.5f);  // 7.75 s
    EXPECT_EQ(writes.Count(), 1);
    RunFor(5.0f);  // 12.75 s
    EXPECT_EQ(writes.Count(), 2);
}

TEST_F(DataSaveServiceTest, FailedAutoSaveEndsTheLoopWithAnErrorLine) {
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    service.StartAutoSave();
    Storage::SetWriteStageHook([](Storage::WriteStage stage) {
        if (stage == Storage::WriteStage::TemporaryWritten) throw std::runtime_error("No space left on device");
    });
    RunFor(5.25f);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), (std::vector<std::string>{"No space left on device"}));
    EXPECT_FALSE(folder.Exists());

    WriteCounter writes;  // replaces the failing hook
    RunFor(20.0f);
    EXPECT_EQ(writes.Count(), 0);

    service.StopAutoSave();
    service.StartAutoSave();
    RunFor(5.25f);
    EXPECT_EQ(writes.Count(), 1);
}

}  // namespace
