/*
 * Starts the arena executable as real processes that share one data folder, then checks their exit
 * codes, their error output and the save they leave. The parameterised test keeps one game running
 * and waits until its save shows level 2 under way before it starts the second, so the second
 * always meets a folder in use. The other test starts ten games at a time, kills them together and
 * reads the save back after each round. Both take the total of defeated enemies as the measure
 * that no progress was lost.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Data/SaveData.h"
#include "engine/resources/AssetReader.h"
#include "support/BackgroundProcess.h"
#include "support/ChildProcess.h"
#include "support/Deadline.h"
#include "support/TestFolder.h"
#include "support/TestWorld.h"
#include "support/TextFile.h"

// One game at a time on a data folder: the arena executable holds it for its whole run, and
// every other game on it is refused before it reads or writes anything.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The record a save file holds; fails the test when it holds none.
SaveData SavedRecord(const fs::path& file) {
    const std::string text = ReadText(file);
    // ASSERT macros need a function that returns void, so an empty file is recorded as a failure
    // here and the parse still runs.
    EXPECT_FALSE(text.empty()) << file << " is empty";
    const engine::Json json = engine::ParseJson(text, file.string());
    return SaveData::FromJson(engine::AssetReader{json, file.string()});
}

std::vector<std::string> Headless(const TestAssets& assets, std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--quiet",
                                          "--assets",   assets.AssetsFolder().string(),
                                          "--data-dir", assets.DataFolder().string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The cases keep placeholders because the folders exist only once the test body has made its
// TestAssets; expand fills them in there.
struct SecondGameCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "{data}" and "{assets}" stand for the first game's folders
    std::string Prefix;                  // of its one line
    std::string Folder;                  // the folder as that line names it
};

void PrintTo(const SecondGameCase& c, std::ostream* out) { *out << c.Name; }

class SecondGame : public ::testing::TestWithParam<SecondGameCase> {};

TEST_P(SecondGame, IsRefusedInOneLineAndTheFirstGamesSaveStaysWhole) {
    const SecondGameCase& c = GetParam();
    TestAssets assets;
    assets.WriteSave(VALUABLE_SAVE);
    const auto expand = [&](const std::string& text) {
        return Substitute(text,
                          {{"{data}", assets.DataFolder().string()}, {"{assets}", assets.AssetsFolder().string()}});
    };
    BackgroundProcess first{ARENA_EXECUTABLE,
                            Headless(assets, {"--realtime", "--levels", "1", "--press-after", "0.2", "--seed", "7"}),
                            TestFolder() / "first"};
    // Starting the second game any earlier would race the first one for the folder. The level in
    // the save shows that the first has already got as far as writing there.
    ASSERT_TRUE(first.WaitForFile(assets.SaveFile(), LevelUnderWay(2), 60s)) << "level 2 never started\n"
                                                                             << first.Err();

    std::vector<std::string> arguments;
    for (const std::string& argument : c.Arguments) arguments.push_back(expand(argument));
    const ChildProcess second = ChildProcess::Run(ARENA_EXECUTABLE, arguments, {});
    EXPECT_EQ(second.ExitCode, 1);
    const std::vector<std::string> lines = LinesOf(second.Err);
    // Stops the test here when there is no line, since lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u) << second.Err;
    // For ClearData this gives "arena: clear-data: the data folder <folder> is in use by another
    // game (process <pid>: <executable> --headless". It stops after the first argument; the end of
    // the line is checked separately.
    const std::string said = c.Prefix + "the data folder " + expand(c.Folder) + " is in use by another game (process " +
                             std::to_string(first.Pid()) + ": " + ARENA_EXECUTABLE + " --headless";
    // A search backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(lines[0].rfind(said, 0), 0u) << lines[0] << "\nnot: " << said;
    EXPECT_TRUE(lines[0].ends_with("); end that one first, or give this one another --data-dir")) << lines[0];
    EXPECT_TRUE(second.Out.empty()) << second.Out;

    // The save is read only after the first game has ended, so it is the file its quit left
    // behind.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(60s), 0) << first.Err();
    const SaveData saved = SavedRecord(assets.SaveFile());
    EXPECT_EQ(saved.CurrentLevelProgress.LevelNumber, 2);
    EXPECT_TRUE(saved.CurrentLevelProgress.IsCurrentLevelStarted) << "the first game's quit save is not in place";
    EXPECT_GE(saved.TotalDefeatedEnemiesNumber, 77);
}

// The "{data}/." case spells the same folder differently: the game must still be refused, and the
// line must name the folder as it was given.
const std::vector<SecondGameCase>& SecondGameCases() {
    static const std::vector<SecondGameCase> cases = {
        {"AHeadlessRun",
         {"--headless", "--levels", "1", "--assets", "{assets}", "--data-dir", "{data}"},
         "arena: ",
         "{data}"},
        {"TheSameFolderByAnotherName",
         {"--headless", "--levels", "1", "--assets", "{assets}", "--data-dir", "{data}/."},
         "arena: ",
         "{data}/."},
        {"ClearData", {"clear-data", "--data-dir", "{data}"}, "arena: clear-data: ", "{data}"},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ArenaDataFolder, SecondGame, ::testing::ValuesIn(SecondGameCases()),
                         [](const auto& info) { return std::string{info.param.Name}; });

// Many games started on one folder at once and killed at a random moment, over and over: one
// plays and saves, the others are refused, and the save is never empty, damaged or gone.
TEST(ArenaDataFolder, ManyGamesKilledAtRandomLeaveNoEmptyOrLostSave) {
    constexpr int ROUNDS = 30;
    constexpr int GAMES = 10;
    const Deadline deadline{300s, "the trial of games killed at random"};
    TestAssets assets;
    // The fixed seed repeats the same kill delays on each run of the test; how far the games get
    // in that time still varies.
    std::mt19937 random{21};
    std::uniform_int_distribution<int> killAfterMilliseconds{0, 400};
    // -1 means no save has been seen yet.
    int lastTotal = -1;
    int refused = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<BackgroundProcess>> games;
        // Seeds run from 0 to 299 without repeats: round 2, game 3 gets 23 and writes its output
        // under "game-2-3".
        for (int game = 0; game < GAMES; ++game)
            games.push_back(std::make_unique<BackgroundProcess>(
                ARENA_EXECUTABLE,
                Headless(assets,
                         {"--levels", "3", "--press-after", "0", "--seed", std::to_string(round * GAMES + game)}),
                TestFolder() / ("game-" + std::to_string(round) + "-" + std::to_string(game))));
        std::this_thread::sleep_for(std::chrono::milliseconds{killAfterMilliseconds(random)});
        // All are signalled before the first wait; waiting in this loop would let the later games
        // play on past the chosen moment.
        for (const auto& game : games) game->Signal(SIGKILL);
        for (const auto& game : games) {
            const std::optional<int> code = game->Wait(30s);
            ASSERT_TRUE(code.has_value()) << "a game outlived its kill";
            // A refused game ends with 1. The check for "Cannot" below catches a game that ended
            // because a read or write failed.
            if (*code == 1) ++refused;
            const std::string err = game->Err();
            EXPECT_EQ(err.find("Cannot"), std::string::npos) << err;
        }
        // An early kill may come before any game has saved, so a missing file is accepted until
        // the first save is seen and counts as a loss from then on.
        if (!fs::exists(assets.SaveFile())) {
            ASSERT_EQ(lastTotal, -1) << "the save file is gone";
            continue;
        }
        const int total = SavedRecord(assets.SaveFile()).TotalDefeatedEnemiesNumber;
        // The folder outlives the rounds, so each round's games continue from the save of the
        // round before and the total may stay equal or grow.
        EXPECT_GE(total, lastTotal) << "progress was lost";
        lastTotal = total;
    }
    // Without these two checks the test would also pass if the games never overlapped or never
    // saved.
    EXPECT_GT(refused, 0) << "no game was ever refused: the games never met";
    EXPECT_GE(lastTotal, 0) << "no game ever saved";
}

}  // namespace
