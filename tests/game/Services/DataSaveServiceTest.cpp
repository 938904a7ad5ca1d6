/*
 * Exercises DataSaveService with SaveData records on real files: what loading makes of a missing,
 * partial, damaged or unreadable file, how a save survives an interruption, and when the auto-save
 * loop writes. A test usually puts a text in the folder, makes a service, calls Initialize and
 * then compares the record, the folder and the log. Writes pass through Storage in stages, and the
 * one stage hook shared by the whole process lets a test break them or count them. Because Save
 * leaves the writing to the engine's FileWriter, tests that look at a failed write wait for the
 * writer first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "engine/writer/FileWriter.h"

using engine::Storage;

namespace {

// The tests reach the folder, the log and the engine through SaveRun. MakeService ties each
// service to the folder's default file, so two services made in one test work on the same save. It
// returns a temporary, which is built directly in the caller's variable, so the service is neither
// copied nor moved.
class DataSaveServiceTest : public ::testing::Test, protected SaveRun {
protected:
    DataSaveService<SaveData> MakeService(int interval = 5, bool autoSave = false) {
        return DataSaveService<SaveData>(autoSave, interval, folder.File());
    }
};

TEST_F(DataSaveServiceTest, HoldsNoRecordBeforeInitializeAndTouchesNoFile) {
    auto service = MakeService();
    // The record comes into being in Initialize, so code that runs earlier has to expect null
    // here.
    EXPECT_EQ(service.Data(), nullptr);
    service.Save();  // nothing to write yet
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(DataSaveServiceTest, MissingOrBlankFileLoadsAsNoData) {
    struct Case {
        const char* Name;
        // nullopt means that no file is written at all, while an empty string means a file of zero
        // bytes.
        std::optional<std::string> Text;
    };
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"empty", ""}, Case{"whitespace", " \n\t\r\n"},
                          Case{"byte-order mark only", "\xEF\xBB\xBF"}}) {
        SCOPED_TRACE(c.Name);
        folder.Remove();
        if (c.Text) folder.Write(*c.Text);
        auto service = MakeService();
        // Starts with the opposite of the expected answer, so the check below fails if Initialize
        // leaves the flag alone.
        bool found = true;
        service.Initialize(found);
        EXPECT_FALSE(found);
        ASSERT_NE(service.Data(), nullptr);
        EXPECT_EQ(service.Data()->ToJson(), SaveData{}.ToJson());
        EXPECT_TRUE(log.Lines().empty());
        // Loading must not write: a blank file keeps its exact bytes and a missing one is not
        // created.
        if (c.Text) {
            EXPECT_EQ(folder.Read(), *c.Text);
        } else {
            EXPECT_FALSE(folder.Exists());
        }
    }
}

TEST_F(DataSaveServiceTest, ReadsTheSavedRecord) {
    const SaveData saved = Record(Progress(2, true, 7, 35), Progress(2, true, 12, 60), 19);
    // Indented by 4, the same form the service itself writes, as the checks on saved text further
    // down show.
    folder.Write(saved.ToJson().dump(4));
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    EXPECT_TRUE(found);
    EXPECT_EQ(service.Data()->ToJson(), saved.ToJson());
}

TEST_F(DataSaveServiceTest, MembersUnknownToTheRecordAreIgnored) {
    const SaveData saved = Record(Progress(2, false, 0, 90), Progress(1, true, 4, 40), 8);
    engine::Json json = saved.ToJson();
    // One unknown member at the root and one inside a nested object. The nested one is a string
    // among numbers and flags, so it also shows that the type of an unknown member raises no
    // warning.
    json["Version"] = 2;
    json["CurrentLevelProgress"]["Score"] = "high";
    folder.Write(json.dump(4));
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    EXPECT_TRUE(found);
    EXPECT_EQ(service.Data()->ToJson(), saved.ToJson());
    EXPECT_TRUE(log.Lines().empty());
}

// The record the tables below start from: nothing in it is a default.
SaveData Valuable() { return Record(Progress(3, true, 4, 35), Progress(2, true, 9, 60), 97); }

// The valuable record's text with its `path` member set to `value`, or left out when `value` is empty.
std::string RecordWith(const std::string& path, const std::string& value) {
    engine::Json json = Valuable().ToJson();
    // A path has at most one dot. "CurrentLevelProgress.LevelNumber" gives the owner
    // "CurrentLevelProgress" and the key "LevelNumber"; "TotalDefeatedEnemiesNumber" has no dot,
    // so its owner is the root.
    const auto dot = path.find('.');
    engine::Json& owner = dot == std::string::npos ? json : json[path.substr(0, dot)];
    const std::string key = dot == std::string::npos ? path : path.substr(dot + 1);
    // The value is JSON text, not a plain string: 2.5 becomes a number, and a string has to bring
    // its own quotes, as "five" does in the table below.
    if (value.empty())
        owner.erase(key);
    else
        owner[key] = engine::Json::parse(value);
    return json.dump(4);
}

// The valuable record with one change made to it.
template <typename F>
SaveData ValuableBut(F change) {
    // Works on a fresh copy, so one case's change cannot reach the next.
    SaveData data = Valuable();
    change(data);
    return data;
}

// Each case damages or removes one part of the valuable record and compares the whole result.
// Since no field of that record holds a default, a neighbour that was wrongly reset shows up as a
// difference.
TEST_F(DataSaveServiceTest, WhatCanBeKeptOfARecordIsKept) {
    struct Case {
        std::string Text;
        SaveData Expected;
        const char* Warning;  // part of the one warning line; none when empty
    };
    const Case cases[] = {
        // Members left out keep their defaults, at every level of the record, without a word.
        {"{}", SaveData{}, ""},
        {RecordWith("CurrentLevelProgress", ""), ValuableBut([](SaveData& d) { d.CurrentLevelProgress = {}; }), ""},
        {RecordWith("PreviousLevelProgress", ""), ValuableBut([](SaveData& d) { d.PreviousLevelProgress = {}; }), ""},
        {RecordWith("TotalDefeatedEnemiesNumber", ""),
         ValuableBut([](SaveData& d) { d.TotalDefeatedEnemiesNumber = 0; }), ""},
        {RecordWith("CurrentLevelProgress.CurrentHealth", ""),
         ValuableBut([](SaveData& d) { d.CurrentLevelProgress.CurrentHealth = 0; }), ""},
        {RecordWith("CurrentLevelProgress.LevelNumber", ""),
         ValuableBut([](SaveData& d) { d.CurrentLevelProgress.LevelNumber = 1; }), ""},
        {RecordWith("PreviousLevelProgress.IsCurrentLevelStarted", ""),
         ValuableBut([](SaveData& d) { d.PreviousLevelProgress.IsCurrentLevelStarted = false; }), ""},
        {RecordWith("PreviousLevelProgress.DefeatedEnemiesNumber", ""),
         ValuableBut([](SaveData& d) { d.PreviousLevelProgress.DefeatedEnemiesNumber = 0; }), ""},
        // A value its field cannot take: that field alone takes its default, with a warning.
        {RecordWith("CurrentLevelProgress.DefeatedEnemiesNumber", "-4"),
         ValuableBut([](SaveData& d) { d.CurrentLevelProgress.DefeatedEnemiesNumber = 0; }),
         "field 'CurrentLevelProgress.DefeatedEnemiesNumber' must be at least 0 (it is -4); it keeps its default, 0"},
        {RecordWith("TotalDefeatedEnemiesNumber", "-1"),
         ValuableBut([](SaveData& d) { d.TotalDefeatedEnemiesNumber = 0; }),
         "field 'TotalDefeatedEnemiesNumber' must be at least 0 (it is -1); it keeps its default, 0"},
        {RecordWith("PreviousLevelProgress.CurrentHealth", "-40"),
         ValuableBut([](SaveData& d) { d.PreviousLevelProgress.CurrentHealth = 0; }),
         "field 'PreviousLevelProgress.CurrentHealth' must be at least 0 (it is -40); it keeps its default, 0"},
        {RecordWith("CurrentLevelProgress.LevelNumber", "0"),
         ValuableBut([](SaveData& d) { d.CurrentLevelProgress.LevelNumber = 1; }),
         "field 'CurrentLevelProgress.LevelNumber' must be at least 1 (it is 0); it keeps its default, 1"},
        {RecordWith("PreviousLevelProgress.LevelNumber", "-3"),
         ValuableBut([](SaveData& d) { d.PreviousLevelProgress.LevelNumber = 1; }),
         "field 'PreviousLevelProgress.LevelNumber' must be at least 1 (it is -3); it keeps its default, 1"},
        {RecordWith("CurrentLevelProgress.LevelNumber", "2.5"),
         ValuableBut([](SaveData& d) { d.CurrentLevelProgress.LevelNumber = 1; }),
         "field 'CurrentLevelProgress.LevelNumber' must be an integer; it keeps its default, 1"},
        {RecordWith("TotalDefeatedEnemiesNumber", "2147483648"),
         ValuableBut([](SaveData& d) { d.TotalDefeatedEnemiesNumber = 0; }),
         "field 'TotalDefeatedEnemiesNumber' is out of range: 2147483648 does not fit in a 32-bit integer; it keeps "
         "its default, 0"},
        {RecordWith("TotalDefeatedEnemiesNumber", R"("five")"),
         ValuableBut([](SaveData& d) { d.TotalDefeatedEnemiesNumber = 0; }),
         "field 'TotalDefeatedEnemiesNumber' must be an integer; it keeps its default, 0"},
        {RecordWith("PreviousLevelProgress.IsCurrentLevelStarted", "1"),
         ValuableBut([](SaveData& d) { d.PreviousLevelProgress.IsCurrentLevelStarted = false; }),
         "field 'PreviousLevelProgress.IsCurrentLevelStarted' must be true or false; it keeps its default, false"},
        {RecordWith("CurrentLevelProgress", "3"), ValuableBut([](SaveData& d) { d.CurrentLevelProgress = {}; }),
         "field 'CurrentLevelProgress' must be an object; its fields keep their defaults"},
        {RecordWith("PreviousLevelProgress", "null"), ValuableBut([](SaveData& d) { d.PreviousLevelProgress = {}; }),
         "field 'PreviousLevelProgress' must be an object; its fields keep their defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Empties the folder, so that the check of its names below sees this case's files alone.
        for (const std::string& name : folder.Names()) folder.Remove(name);
        log.Clear();
        folder.Write(c.Text);

        auto service = MakeService();
        bool found = false;
        service.Initialize(found);

        EXPECT_TRUE(found);
        EXPECT_EQ(service.Data()->ToJson(), c.Expected.ToJson());
        // A file with some bad fields still counts as found and stays under its own name; it is
        // not set aside as a damaged one is.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData"}));
        EXPECT_EQ(folder.Read(), c.Text) << "nothing is written before the next save";
        // Warning is a plain character pointer, so it is turned into a string to test for
        // emptiness. Cases without a warning must leave the log empty and skip the checks of the
        // line.
        if (std::string{c.Warning}.empty()) {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        // Fatal, because the next lines index the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, engine::LogLevel::Warning);
        // The whole line is compared: the file's path, a colon and the case's text, which
        // therefore has to match to the last character.
        EXPECT_EQ(log.Entries()[0].Text, folder.File() + ": " + c.Warning);
    }
}

TEST_F(DataSaveServiceTest, EachFieldItsFieldCannotTakeIsALineOfItsOwn) {
    engine::Json json = Valuable().ToJson();
    json["CurrentLevelProgress"]["LevelNumber"] = 0;
    json["CurrentLevelProgress"]["DefeatedEnemiesNumber"] = -4;
    json["TotalDefeatedEnemiesNumber"] = -1;
    folder.Write(json.dump(4));
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    EXPECT_TRUE(found);
    // The three bad fields fall back to 1, 0 and 0, while their neighbours in the same objects,
    // the started flag and the health of 35, keep their saved values.
    EXPECT_EQ(service.Data()->ToJson(), Record(Progress(1, true, 0, 35), Progress(2, true, 9, 60), 0).ToJson());
    const std::vector<std::string> warnings = log.Lines(engine::LogLevel::Warning);
    // The lines are read by position, so this also fixes the order of the reports: level number,
    // defeated enemies, then the total.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("'CurrentLevelProgress.LevelNumber'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("'CurrentLevelProgress.DefeatedEnemiesNumber'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("'TotalDefeatedEnemiesNumber'"), std::string::npos) << warnings[2];
    // Counts lines of all levels, so nothing may be logged beside the three warnings.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(DataSaveServiceTest, DamagedFileIsKeptAsideWithOneErrorLineAndLoadsAsNoData) {
    struct Case {
        std::string Text;
        const char* Problem;  // part of the error line
    };
    // 100000 nested arrays, closed correctly: the text is well-formed JSON, and its depth alone
    // must get it refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"{", "malformed JSON"},
        {"{\n    \"CurrentLevelProgress\": {\n        \"LevelNumber\": 2,", "malformed JSON"},
        {"PlayerData", "malformed JSON"},
        {"[1, 2]", "the root must be an object"},
        {"42", "the root must be an object"},
        {"null", "the root must be an object"},
        {R"("progress")", "the root must be an object"},
        // Numbers beyond what the text's reader holds: the file is no JSON it can take.
        {R"({"TotalDefeatedEnemiesNumber": 1e400})", "number overflow"},
        {R"({"CurrentLevelProgress": {"DefeatedEnemiesNumber": -1e999}})", "number overflow"},
        // Deep enough to exhaust the stack of whoever walks the tree.
        {deep, "nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        // Shortened because the deep case is 200000 characters long and would flood a failure
        // message.
        SCOPED_TRACE(c.Text.substr(0, 200));
        // The file set aside by the previous case has to go too, or this one would be named
        // "PlayerData.damaged-2" and fail the check of the names.
        for (const std::string& name : folder.Names()) folder.Remove(name);
        log.Clear();
        folder.Write(c.Text);

        auto service = MakeService();
        bool found = true;
        ASSERT_NO_THROW(service.Initialize(found));

        EXPECT_FALSE(found);
        EXPECT_EQ(service.Data()->ToJson(), SaveData{}.ToJson());
        // The file is moved, not copied: its old name is gone, and its bytes are found unchanged
        // under the new one.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData.damaged-1"}));
        EXPECT_EQ(folder.Read("PlayerData.damaged-1"), c.Text);
        ASSERT_EQ(log.Entries().size(), 1u);
        const engine::LogEntry& line = log.Entries()[0];
        EXPECT_EQ(line.Level, engine::LogLevel::Error);
        EXPECT_NE(line.Text.find(folder.File()), std::string::npos) << line.Text;
        EXPECT_NE(line.Text.find(c.Problem), std::string::npos) << line.Text;
        // The one line names both paths, so a reader of the log can find the file that was kept.
        EXPECT_NE(line.Text.find(folder.File("PlayerData.damaged-1")), std::string::npos) << line.Text;
    }
}

TEST_F(DataSaveServiceTest, DamagedFileTakesTheFirstFreeNameAndLeavesEarlierOnes) {
    folder.Write("first", "PlayerData.damaged-1");
    folder.Write("second", "PlayerData.damaged-2");
    // Goes to the default file, PlayerData. With the suffixes 1 and 2 taken, the next free one is
    // 3, and the two older files must keep their contents.
    folder.Write("{ third");
    auto service = MakeService();
    bool found = true;
    service.Initialize(found);
    EXPECT_FALSE(found);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"PlayerData.damaged-1", "PlayerData.damaged-2", "PlayerData.damaged-3"}));
    EXPECT_EQ(folder.Read("PlayerData.damaged-1"), "first");
    EXPECT_EQ(folder.Read("PlayerData.damaged-2"), "second");
    EXPECT_EQ(folder.Read("PlayerData.damaged-3"), "{ third");
}

// Throws from the stage hook to cut a save short after each stage, once over an existing file and
// once with none, ten runs in all. The file must then hold the complete old text or the complete
// new one, or be absent if there was none before.
TEST_F(DataSaveServiceTest, InterruptedSaveLeavesTheOldFileOrTheNewOne) {
    using Stage = Storage::WriteStage;
    const std::string oldText = Record(Progress(2, true, 3, 70), Progress(1, false, 0, 0), 3).ToJson().dump(4);
    struct Case {
        Stage CrashAfter;
        bool NewFileInPlace;
    };
    // The target changes in a single step: through TemporaryClosed all work is on the temporary
    // file, and from Replaced on the new text is in place.
    const Case cases[] = {{Stage::TemporaryOpened, false},
                          {Stage::TemporaryWritten, false},
                          {Stage::TemporaryFlushed, false},
                          {Stage::TemporaryClosed, false},
                          {Stage::Replaced, true}};
    for (const bool hadFile : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "stage " << static_cast<int>(c.CrashAfter) << (hadFile ? ", over a file" : ", first save"));
            folder.Remove();
            if (hadFile) folder.Write(oldText);
            auto service = MakeService();
            bool found = false;
            service.Initialize(found);
            // Makes the new text differ from the old one, which has 3 in both fields, so that the
            // final comparison can tell which of them is on disk.
            service.Data()->CurrentLevelProgress.DefeatedEnemiesNumber = 9;
            service.Data()->TotalDefeatedEnemiesNumber = 9;
            const std::string newText = service.Data()->ToJson().dump(4);

            log.Clear();
            Storage::SetWriteStageHook([&](Stage stage) {
                if (stage == c.CrashAfter) throw std::runtime_error("simulated crash");
            });
            service.Save();
            // The hook has to stay set until the write is over. If it were removed right after
            // Save, the writer might pass the chosen stage without the throw.
            engine.System<engine::FileWriter>().Wait();
            // The hook refers to this iteration's case, so it must not outlive it.
            Storage::SetWriteStageHook({});
            // The failure is reported for Replaced as well, although the new file is already in
            // place by then: an error line does not prove that the old text is still there.
            EXPECT_EQ(log.Lines(engine::LogLevel::Error),
                      std::vector<std::string>{DataSaveService<SaveData>::WriteFailureLine("simulated crash")});
            // A failed save also has to clear away its temporary file, whichever stage it reached.
            EXPECT_FALSE(folder.Exists("PlayerData.tmp"));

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

// Counts frames between writes to show that the interval runs on scaled time. At scale 0.5 an
// interval of 5 s takes 10 s of ticks.
TEST_F(DataSaveServiceTest, AutoSavesEveryIntervalOfScaledGameTime) {
    struct Case {
        int Interval;
        float TimeScale;
    };
    for (const Case& c : {Case{5, 1.0f}, Case{2, 1.0f}, Case{5, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.Interval << " s at scale " << c.TimeScale);
        // The engine is shared by the cases, so each one sets its own scale anew.
        engine.GetClock().SetTimeScale(c.TimeScale);
        auto service = MakeService(c.Interval);
        bool found = false;
        service.Initialize(found);
        WriteCounter writes;
        service.StartAutoSave();

        std::vector<int> saveFrames;
        // Ticks per save: interval / scale / DT. It is rounded because a float quotient just below
        // a whole number would lose a full frame in a plain cast.
        const int period = static_cast<int>(std::lround(c.Interval / c.TimeScale / DT));
        // Five frames past the third save leave room for it to come a frame late, but end well
        // before a fourth is due.
        for (int frame = 1; frame <= 3 * period + 5; ++frame) {
            const int before = writes.Count();
            engine.Tick(DT);
            // A save belongs to the frame whose tick raised the count.
            if (writes.Count() != before) saveFrames.push_back(frame);
        }
        ASSERT_EQ(saveFrames.size(), 3u);
        // One frame of slack either way, since adding up float steps may cross the interval a tick
        // early or late.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(saveFrames[k], (k + 1) * period, 1) << "save " << k + 1;
        // Ends the loop and lets the engine run on for a second while the service still exists;
        // the next case makes its own service on the same engine.
        service.StopAutoSave();
        RunFor(1.0f);
    }
}

TEST_F(DataSaveServiceTest, InitializeStartsTheLoopOnlyWhenConstructedWithAutoSave) {
    for (const bool autoSave : {true, false}) {
        SCOPED_TRACE(autoSave);
        auto service = MakeService(5, autoSave);
        bool found = false;
        // Created before Initialize, so a write made by Initialize itself would be counted too.
        WriteCounter writes;
        service.Initialize(found);
        RunFor(10.5f);
        // With an interval of 5 s, 10.5 s hold the saves due at 5 s and 10 s.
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
    // Half of the 5 s wait. The 20 s after the stop would hold several more saves if the loop
    // lived on, and the stop itself must not write either.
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
    // The new loop began at 2.5 s, so its first save is due at 7.5 s, between this check and the
    // one before. The stopped loop would have shown itself at 5 s.
    EXPECT_EQ(writes.Count(), 1);
    RunFor(5.0f);  // 12.75 s
    // The second save is due at 12.5 s. A surviving first loop would have added one at 10 s and
    // made it three.
    EXPECT_EQ(writes.Count(), 2);
}

TEST_F(DataSaveServiceTest, FailedAutoSaveIsAnErrorLineAndTheNextOneTriesAgain) {
    const std::string good = Record(Progress(2, true, 3, 70), Progress(1, false, 0, 0), 3).ToJson().dump(4);
    folder.Write(good);
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    service.StartAutoSave();
    Storage::SetWriteStageHook([](Storage::WriteStage stage) {
        if (stage == Storage::WriteStage::TemporaryWritten) throw std::runtime_error("No space left on device");
    });
    // Just past the first save, due at 5 s, which the hook breaks before the target is replaced.
    RunFor(5.25f);
    EXPECT_EQ(folder.Read(), good) << "the last good file stays";
    RunFor(5.0f);
    // The second save was due at 10 s. Waiting here makes sure that its failure has reached the
    // log before the lines are compared.
    engine.System<engine::FileWriter>().Wait();
    // The same line twice, one for each failed save: the first failure neither ends the loop nor
    // silences the next report.
    EXPECT_EQ(log.Lines(engine::LogLevel::Error),
              std::vector<std::string>(2, DataSaveService<SaveData>::WriteFailureLine("No space left on device")));

    WriteCounter writes;  // replaces the failing hook
    service.Data()->TotalDefeatedEnemiesNumber = 4;
    // Reaches 15.25 s, past the third save at 15 s, which now succeeds and carries the total set
    // just above.
    RunFor(5.0f);
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(folder.Read(), service.Data()->ToJson().dump(4));
    service.StopAutoSave();
}

TEST_F(DataSaveServiceTest, SavesLandInTheOrderTheyWereMadeAndSaveAndWaitReportsItsOwnFailure) {
    auto service = MakeService();
    bool found = false;
    service.Initialize(found);
    // Twenty saves are queued without a wait between them. An older one landing last would leave a
    // smaller total in the file than the record's 20.
    for (int total = 1; total <= 20; ++total) {
        service.Data()->TotalDefeatedEnemiesNumber = total;
        service.Save();
    }
    // No value means success. The call returns after its own write, so the file can be read on the
    // next line.
    EXPECT_EQ(service.SaveAndWait(), std::nullopt);
    EXPECT_EQ(folder.Read(), service.Data()->ToJson().dump(4));

    Storage::SetWriteStageHook([](Storage::WriteStage stage) {
        if (stage == Storage::WriteStage::TemporaryFlushed) throw std::runtime_error("Input/output error");
    });
    // The reason comes back as the bare error text, without the wording of WriteFailureLine, and
    // no log line is written for it, unlike a failed Save.
    EXPECT_EQ(service.SaveAndWait(), std::optional<std::string>{"Input/output error"});
    EXPECT_TRUE(log.Lines().empty()) << "the caller reports it";
}

// Puts something at the save path that cannot be read as a text file. It must be moved aside with
// one error line, which frees the name for later saves.
TEST_F(DataSaveServiceTest, AFileThatCannotBeReadIsKeptAsideAndNeverWrittenOver) {
    struct Case {
        const char* Name;
        std::function<void(const std::string& file)> Make;
        const char* Problem;
    };
    // Several of these would hang or never end if simply read: opening a pipe waits for a writer,
    // and /dev/zero has no end. Their kind has to be recognised before any reading.
    const Case cases[] = {
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }, "it is a folder"},
        {"a pipe", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "it is a pipe"},
        {"a link to itself", [](const std::string& file) { std::filesystem::create_symlink(file, file); },
         "Too many levels of symbolic links"},
        {"a link to /dev/zero", [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
         "it is a device"},
        {"larger than a text file may be",
         [](const std::string& file) {
             // The temporary stream creates an empty file and closes it; the resize then makes it
             // one byte longer than the limit without writing any content.
             std::ofstream{file};
             std::filesystem::resize_file(file, Storage::MAX_TEXT_BYTES + 1);
         },
         "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Recreates the folder because the entries may be a directory, a pipe or a link.
        // remove_all deletes a link itself and does not follow it, so /dev/zero is not touched.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        log.Clear();
        c.Make(folder.File());
        auto service = MakeService();
        bool found = true;
        service.Initialize(found);
        EXPECT_FALSE(found);
        // Saving stays allowed because the unreadable entry was moved out of the way.
        EXPECT_TRUE(service.SavingAllowed());
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData.damaged-1"}));
        ASSERT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
        const std::string line = log.Lines(engine::LogLevel::Error)[0];
        EXPECT_NE(line.find("Unreadable save file"), std::string::npos) << line;
        EXPECT_NE(line.find(c.Problem), std::string::npos) << line;
        EXPECT_NE(line.find("kept as " + folder.File("PlayerData.damaged-1")), std::string::npos) << line;

        service.SaveAndWait();  // a fresh file where the unreadable one was
        // The new save stands beside the entry kept aside, which is still there under its own
        // name.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"PlayerData", "PlayerData.damaged-1"}));
    }
}

}  // namespace
