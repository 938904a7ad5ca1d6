/*
 * Runs the arena executable as a child process and checks its exit code, its output and the files
 * it leaves behind. A table of cases drives one parameterised test: each case prepares its own
 * Place, the placeholders in its launcher and arguments become that place's paths, and the
 * expected texts go through the same expansion before they are compared. The case's own check
 * looks at the disk last, once the child has ended. A separate test stops a real-time run at the
 * first level's start line, to show that output is not held back until the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestFolder.h"
#include "support/TestWorld.h"
#include "support/TextFile.h"

// The arena executable as a user runs it: bad flags, bad data folders and clear-data, each
// ending with one clear line and its exit code, losing nothing.
namespace {

namespace fs = std::filesystem;

// Parent folders are made first, so a case can name a nested file such as docs/letter.txt in one
// step. Binary mode keeps the bytes as given, and the temporary stream closes at the end of its
// statement, so the text is in the file before a caller changes its mode or starts the child.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A test's own assets (the world's short levels), a data folder beside them and a working
// folder; all of it readable by the unprivileged user.
struct Place : TestAssets {
    Place() {
        fs::create_directories(Work());
        // The add option keeps the bits a folder already has. Only these three folders are opened,
        // not what lies in them, and the working folder has to exist by now because
        // fs::permissions throws on a missing path.
        for (const fs::path& folder : {TestFolder(), Root(), Work()})
            fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    }
    fs::path Root() const { return AssetsFolder().parent_path(); }
    fs::path Work() const { return Root() / "work"; }
    fs::path Data() const { return DataFolder(); }
    // The data folder is made on request only, so that cases such as
    // ClearsNothingWhereThereIsNoFolder start without one. Its mode is set in a second step
    // because the umask trims what create_directories grants: under a umask of 022 the folder
    // would be 0755 and closed to writes by nobody.
    void MakeData(fs::perms mode = fs::perms::all) const {
        fs::create_directories(Data());
        fs::permissions(Data(), mode);
    }
    // The default mode is 0604: a child running as nobody can read the save but not write into it.
    // The mode comes after the text because a mode of none would also keep an ordinary owner from
    // writing the file.
    void Save(fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read) const {
        Write(SaveFile(), VALUABLE_SAVE);
        fs::permissions(SaveFile(), mode);
    }
};

// The table fills these fields by position, so a new field in the middle shifts every row.
// Launcher stands last with a default, which lets rows that start the executable directly leave it
// out.
struct CommandCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "{data}", "{assets}", "{root}" stand for the place's folders
    // Runs before the child starts and lays out the files and permissions the case needs.
    std::function<void(const Place&)> Prepare;
    bool AsNobody;  // for cases that need file permissions to hold
    // In the table 0 is a run that ended well, 1 a run or a clear-data that failed or was refused,
    // and CLI_ERROR a refused flag, which also makes the test demand exactly one line of errors.
    int ExitCode;
    std::string LastErrLine;  // the whole last line of the errors; empty when there must be none
    std::string Holds;        // part of a line the output or the errors must hold, when not empty
    std::function<void(const Place&)> Check;
    // What starts the executable, with its own arguments: env for the display variables, prlimit
    // for a limit; "{nodisplay}" stands for the number of a display that is not there.
    std::vector<std::string> Launcher = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.Name; }

// One level of the world's short levels, headless also on a desktop; in the place's data folder
// unless `more` names another.
std::vector<std::string> Play(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--headless", "--levels", "1",        "--quiet",
                                          "--seed",     "7",        "--assets", "{assets}"};
    // The default goes in only when `more` has no --data-dir, so the flag is given once: Play()
    // ends with {data}, while the DataFolderIsDevNull case ends with /dev/null alone. The search
    // compares whole words, so a --data-dir=folder spelling would not be noticed.
    if (std::find(more.begin(), more.end(), "--data-dir") == more.end())
        more.insert(more.end(), {"--data-dir", "{data}"});
    // The extra words come last and may repeat a flag from above. NoLevels passes --levels 1 and
    // then --levels 0, and expects the complaint to be about the 0.
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One level, in the window where a display can be reached, else headless.
std::vector<std::string> PlayWhereADisplayIs() {
    // Differs from Play by leaving out --headless, since with that flag the run would not have to
    // look for a display and the fallback to headless play would go untested.
    return {"--levels", "1", "--quiet", "--seed", "7", "--assets", "{assets}", "--data-dir", "{data}"};
}

// Stands in for Prepare or Check where the case needs no files, or where the exit code and the
// messages are all there is to test.
void Nothing(const Place&) {}

// The cases using this start without a save and play one level, so a save that names level 2 shows
// that level 1 was finished and stored. The match is on plain text, so the single space after the
// colon counts.
void PlayedOn(const Place& place) {
    EXPECT_NE(ReadText(place.SaveFile()).find("\"LevelNumber\": 2"), std::string::npos) << "no level was played";
}

void SaveKeptWhole(const Place& place) {
    EXPECT_EQ(ReadText(place.SaveFile()), VALUABLE_SAVE);
    // The += joins text to the file name and gives PlayerData.tmp beside the save; the / operator
    // would have looked for a file inside it.
    EXPECT_FALSE(fs::exists(fs::path{place.SaveFile()} += ".tmp")) << "the failed write left its temporary file";
}

// A display number whose socket is not there.
std::string FreeDisplay() {
    // An X server for display N listens on the socket XN in this folder. If X4711 exists and X4712
    // does not, the result is "4712".
    int number = 4711;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    return std::to_string(number);
}

// WAYLAND_DISPLAY is removed so that a Wayland desktop on which the tests run cannot offer a
// working display in place of the one named here.
const std::vector<std::string> NO_X_DISPLAY = {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "DISPLAY=:{nodisplay}"};
const std::vector<std::string> GARBAGE_DISPLAY = {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "DISPLAY=garbage:::x"};
// A plain Wayland display name is looked up as a socket in XDG_RUNTIME_DIR. Pointing that at the
// place's root keeps a real wayland-9 of the desktop out of reach, and removing DISPLAY shuts out
// X11.
const std::vector<std::string> NO_WAYLAND_DISPLAY = {"/usr/bin/env", "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-9",
                                                     "XDG_RUNTIME_DIR={root}"};

// Unlike SaveKeptWhole this does not look for a temporary file; it serves cases where the folder's
// permissions or a refusal stop the game before it can change the save.
void SaveKeptInPlace(const Place& place) { EXPECT_EQ(ReadText(place.SaveFile()), VALUABLE_SAVE); }

constexpr int CLI_ERROR = 105;  // the flag library's exit code for a value it refused

// Built once, before a test has made its Place. The rows therefore hold placeholders instead of
// paths, and callbacks that receive the place when their test runs.
const std::vector<CommandCase>& CommandCases() {
    static const std::vector<CommandCase> cases = {
        // Flags: what was expected, in words.
        {"PressAfterNotANumber", Play({"--press-after", "nan"}), Nothing, false, CLI_ERROR,
         "arena: --press-after: expected a number of seconds from 0 to 600, got 'nan'", "", Nothing},
        {"PressAfterBeyondAnyWait", Play({"--press-after", "1e30"}), Nothing, false, CLI_ERROR,
         "arena: --press-after: expected a number of seconds from 0 to 600, got '1e30'", "", Nothing},
        {"PressAfterAsText", Play({"--press-after", "abc"}), Nothing, false, CLI_ERROR,
         "arena: --press-after: expected a number of seconds from 0 to 600, got 'abc'", "", Nothing},
        {"PressAfterBelowZero", Play({"--press-after", "-1"}), Nothing, false, CLI_ERROR,
         "arena: --press-after: expected a number of seconds from 0 to 600, got '-1'", "", Nothing},
        {"NoLevels", Play({"--levels", "0"}), Nothing, false, CLI_ERROR,
         "arena: --levels: expected a whole number of levels, 1 or more, got '0'", "", Nothing},
        {"LevelsAsText", Play({"--levels", "abc"}), Nothing, false, CLI_ERROR,
         "arena: --levels: expected a whole number of levels, 1 or more, got 'abc'", "", Nothing},
        {"SeedBelowZero", Play({"--seed", "-1"}), Nothing, false, CLI_ERROR,
         "arena: --seed: expected a whole number from 0 to 4294967295, got '-1'", "", Nothing},
        {"SeedBeyondItsRange", Play({"--seed", "4294967296"}), Nothing, false, CLI_ERROR,
         "arena: --seed: expected a whole number from 0 to 4294967295, got '4294967296'", "", Nothing},
        {"LevelsInExponentForm", Play({"--levels", "1e3"}), Nothing, false, CLI_ERROR,
         "arena: --levels: expected a whole number of levels, 1 or more, got '1e3'", "", Nothing},
        {"NoFrames",
         {"--screenshot", "{root}/shot.png", "--frames", "0"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --frames: expected a whole number of frames, 1 or more, got '0'",
         "",
         Nothing},
        {"FramesBelowZero",
         {"--screenshot", "{root}/shot.png", "--frames", "-1"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --frames: expected a whole number of frames, 1 or more, got '-1'",
         "",
         Nothing},
        {"FramesAsText",
         {"--screenshot", "{root}/shot.png", "--frames", "abc"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --frames: expected a whole number of frames, 1 or more, got 'abc'",
         "",
         Nothing},
        {"FramesInExponentForm",
         {"--screenshot", "{root}/shot.png", "--frames", "1e3"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --frames: expected a whole number of frames, 1 or more, got '1e3'",
         "",
         Nothing},
        {"FramesBeyondAnInteger",
         {"--screenshot", "{root}/shot.png", "--frames", "3000000000"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --frames: expected a whole number of frames, 1 or more, got '3000000000'",
         "",
         Nothing},
        {"ScreenshotWithoutAName",
         {"--screenshot", "", "--frames", "3"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --screenshot: expected a file to write the PNG picture to, got an empty path",
         "",
         Nothing},
        {"ScreenshotIsAFolder",
         {"--screenshot", "{root}", "--frames", "3"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --screenshot: '{root}' is a folder, not a file to write the PNG picture to",
         "",
         Nothing},
        {"ScreenshotInAMissingFolder",
         {"--screenshot", "{root}/none/shot.png", "--frames", "3"},
         Nothing,
         false,
         CLI_ERROR,
         "arena: --screenshot: '{root}/none/shot.png' lies in '{root}/none', which is not a folder",
         "",
         Nothing},
        {"DataFolderIsAFile", Play({"--data-dir", "{root}/file"}), [](const Place& p) { Write(p.Root() / "file", ""); },
         false, CLI_ERROR, "arena: --data-dir: '{root}/file' is not a folder", "", Nothing},
        {"DataFolderUnderAFile", Play({"--data-dir", "{root}/file/data"}),
         [](const Place& p) { Write(p.Root() / "file", ""); }, false, CLI_ERROR,
         "arena: --data-dir: '{root}/file/data' lies under '{root}/file', which is not a folder", "", Nothing},
        {"DataFolderIsDevNull", Play({"--data-dir", "/dev/null"}), Nothing, false, CLI_ERROR,
         "arena: --data-dir: '/dev/null' is not a folder", "", Nothing},
        {"DataFolderNameTooLong", Play({"--data-dir", "{root}/" + std::string(300, 'x')}), Nothing, false, CLI_ERROR,
         "arena: --data-dir: '{root}/" + std::string(300, 'x') + "' holds a name longer than 255 characters", "",
         Nothing},
        {"DataFolderEmpty", Play({"--data-dir", ""}), Nothing, false, CLI_ERROR,
         "arena: --data-dir: expected a folder, got an empty path", "", Nothing},
        // Permissions: a save that cannot be read is never written over.
        {"SaveUnreadable", Play(),
         [](const Place& p) {
             // Renaming needs write permission on the folder, not read permission on the file.
             // With the folder open to all, nobody can still move the unreadable save aside.
             p.MakeData();
             p.Save(fs::perms::none);
         },
         true, 0, "",
         "error: Unreadable save file: Cannot read {data}/PlayerData: Permission denied; kept as "
         "{data}/PlayerData.damaged-1, "
         "starting without save data\n",
         [](const Place& p) {
             EXPECT_EQ(ReadText(fs::path{p.SaveFile()} += ".damaged-1"), VALUABLE_SAVE);
             // A new file under the old name shows that the game went on saving after it had put
             // the unreadable one aside.
             EXPECT_NE(ReadText(p.SaveFile()).find("\"LevelNumber\""), std::string::npos);
         }},
        {"SaveUnreadableInAReadOnlyFolder", Play(),
         [](const Place& p) {
             p.MakeData();
             p.Save(fs::perms::none);
             // Others may list and enter the folder but not change its entries, so the rename that
             // works in SaveUnreadable is refused here. The game then has to leave the save alone
             // and write nothing.
             fs::permissions(p.Data(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
         },
         true, 0, "",
         "error: Unreadable save file: Cannot read {data}/PlayerData: Permission denied; it cannot be moved aside "
         "(Permission "
         "denied), so the game starts without save data and saves nothing in this run\n",
         SaveKeptInPlace},
        {"ReadOnlyDataFolder", Play(),
         [](const Place& p) {
             p.MakeData();
             p.Save();
             // The save can be read, but PlayerData.tmp cannot be created beside it. The failure
             // thus comes before the old save is touched. The Holds text is the error logged for a
             // save, and the final line is the one for the save at quit, which turns the exit code
             // into 1.
             fs::permissions(p.Data(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         true, 1, "arena: Cannot save the progress at quit: Cannot create {data}/PlayerData.tmp: Permission denied",
         "error: Cannot save the progress: Cannot create {data}/PlayerData.tmp: Permission denied; the last saved file "
         "stays as "
         "it was, the next save tries again\n",
         SaveKeptInPlace},
        {"DataFolderCannotBeMade", Play({"--data-dir", "{root}/locked/data"}),
         [](const Place& p) {
             // Only the parent is made here. The game has to create locked/data itself, and the
             // parent's mode denies that to nobody.
             fs::create_directories(p.Root() / "locked");
             fs::permissions(p.Root() / "locked",
                             fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         true, 1,
         "arena: Cannot save the progress at quit: Cannot create the folder {root}/locked/data: Permission denied", "",
         Nothing},
        // A file size limit fails the writes as a full disk does: one line, the game goes on.
        {"NoFileMayGrow",
         Play(),
         [](const Place& p) {
             // With --fsize=0 a file can still be created but cannot take a single byte, so
             // PlayerData.tmp exists when the write fails; that is why this case also checks that
             // it was removed. The expected "File too large" can only be reported if SIGXFSZ,
             // whose default action ends the process, does not kill the game.
             p.MakeData();
             p.Save();
         },
         false,
         1,
         "arena: Cannot save the progress at quit: Cannot write {data}/PlayerData.tmp: File too large",
         "error: Cannot save the progress: Cannot write {data}/PlayerData.tmp: File too large; the last saved file "
         "stays as it was, "
         "the next save tries again\n",
         SaveKeptWhole,
         {"/usr/bin/prlimit", "--fsize=0", "--"}},
        // A folder that cannot be locked is played on as before, and said so.
        {"LockFileIsALink", Play(),
         [](const Place& p) {
             p.MakeData();
             // The link's target does not exist, yet the expected text is the one for ELOOP, which
             // open gives when told not to follow a link. Following it would have led to a
             // missing-folder error instead.
             fs::create_symlink("/nonexistent/lock", p.Data() / "arena.lock");
         },
         false, 0, "",
         "warning: Cannot lock the data folder {data} (cannot open {data}/arena.lock: Too many levels of symbolic "
         "links); going on "
         "without the lock, so another game on it could write over this one's saves\n",
         PlayedOn},
        // A display that is named but cannot be reached is no display.
        {"UnreachableDisplayInTheWindow",
         {"--window", "--data-dir", "{data}"},
         Nothing,
         false,
         1,
         "arena: --window and --screenshot need a display, and the display ':{nodisplay}' (DISPLAY) cannot be reached "
         "(x11 not available)",
         "",
         Nothing,
         NO_X_DISPLAY},
        {"UnreachableDisplayPlaysHeadless", PlayWhereADisplayIs(), Nothing, false, 0, "",
         "No display: the display ':{nodisplay}' (DISPLAY) cannot be reached (x11 not available); playing headless\n",
         PlayedOn, NO_X_DISPLAY},
        {"GarbageDisplayInTheWindow",
         {"--window", "--data-dir", "{data}"},
         Nothing,
         false,
         1,
         "arena: --window and --screenshot need a display, and the display 'garbage:::x' (DISPLAY) cannot be reached "
         "(x11 not available)",
         "",
         Nothing,
         GARBAGE_DISPLAY},
        {"GarbageDisplayPlaysHeadless", PlayWhereADisplayIs(), Nothing, false, 0, "",
         "No display: the display 'garbage:::x' (DISPLAY) cannot be reached (x11 not available); playing headless\n",
         PlayedOn, GARBAGE_DISPLAY},
        {"UnreachableWaylandDisplayInTheWindow",
         {"--screenshot", "{root}/shot.png", "--frames", "3", "--data-dir", "{data}"},
         Nothing,
         false,
         1,
         "arena: --window and --screenshot need a display, and the display 'wayland-9' (WAYLAND_DISPLAY) cannot be "
         "reached (wayland not "
         "available)",
         "",
         Nothing,
         NO_WAYLAND_DISPLAY},
        {"UnreachableWaylandDisplayPlaysHeadless", PlayWhereADisplayIs(), Nothing, false, 0, "",
         "No display: the display 'wayland-9' (WAYLAND_DISPLAY) cannot be reached (wayland not available); playing "
         "headless\n",
         PlayedOn, NO_WAYLAND_DISPLAY},
        // clear-data deletes the game's own folder only.
        {"ClearsTheGamesOwnFolder",
         {"clear-data", "--data-dir", "{data}"},
         [](const Place& p) {
             p.MakeData();
             p.Save();
             // A save that was put aside counts as the game's own file, whatever it holds: "{" is
             // not complete JSON, and the folder still has to go.
             Write(p.Data() / "PlayerData.damaged-1", "{");
         },
         false,
         0,
         "",
         "Tüm veriler silindi!\n",
         [](const Place& p) { EXPECT_FALSE(fs::exists(p.Data())); }},
        {"ClearsTheLockFileToo",
         {"clear-data", "--data-dir", "{data}"},
         [](const Place& p) {
             p.MakeData();
             p.Save();
             // Only the text of a lock file is left here and no process holds a lock on it, so it
             // must not stop the deletion.
             Write(p.Data() / "arena.lock", "process 1: an earlier game\n");
         },
         false,
         0,
         "",
         "Tüm veriler silindi!\n",
         [](const Place& p) { EXPECT_FALSE(fs::exists(p.Data())); }},
        {"ClearsNothingWhereThereIsNoFolder",
         {"clear-data", "--data-dir", "{data}"},
         Nothing,
         false,
         0,
         "",
         "Veri dizini bulunamadı.\n",
         Nothing},
        {"RefusesAFolderOfOtherFiles",
         {"clear-data", "--data-dir", "{data}"},
         [](const Place& p) {
             p.MakeData();
             p.Save();
             // Write makes the docs folder as well, and the expected message names that folder,
             // not the letter in it. The save is there to show that a refusal deletes nothing, not
             // even the game's own files.
             Write(p.Data() / "docs" / "letter.txt", "dear");
         },
         false,
         1,
         "arena: clear-data: {data} holds {data}/docs, a folder, which is not the game's; nothing was deleted",
         "",
         [](const Place& p) {
             EXPECT_EQ(ReadText(p.Data() / "docs" / "letter.txt"), "dear");
             SaveKeptInPlace(p);
         }},
        {"RefusesTheWorkingFolder",
         {"clear-data", "--data-dir", "."},
         [](const Place& p) { Write(p.Work() / "notes.txt", "mine"); },
         false,
         1,
         "arena: clear-data: . holds ./notes.txt, which is not the game's; nothing was deleted",
         "",
         [](const Place& p) { EXPECT_EQ(ReadText(p.Work() / "notes.txt"), "mine"); }},
        {"ClearDataThatFails",
         {"clear-data", "--data-dir", "{data}"},
         [](const Place& p) {
             p.MakeData();
             p.Save();
             // Deleting a file takes write permission on its folder, so nobody cannot remove the
             // save although the folder can be listed. The message has to name the file that could
             // not be deleted.
             fs::permissions(p.Data(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         true,
         1,
         "arena: clear-data: Cannot delete {data}/PlayerData: Permission denied",
         "",
         SaveKeptInPlace},
    };
    return cases;
}

std::string Expand(const std::string& text, const Place& place) {
    // Kept for the whole process, so the arguments and the expected message name the same display
    // number even if an X server starts in between.
    static const std::string noDisplay = FreeDisplay();
    // With a data folder of /t/data, "{data}/PlayerData.tmp" becomes "/t/data/PlayerData.tmp".
    // Expected messages pass through here too, since each test has its own paths.
    return Substitute(text, {{"{data}", place.Data().string()},
                             {"{assets}", place.AssetsFolder().string()},
                             {"{root}", place.Root().string()},
                             {"{nodisplay}", noDisplay}});
}

class ArenaCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ArenaCommand, EndsWithOneClearLineAndLosesNothing) {
    const CommandCase& c = GetParam();
    const Place place;
    // Comes after the folders exist and before the child starts; the child has to find the files
    // and modes already in place.
    c.Prepare(place);
    std::vector<std::string> arguments;
    // The list first holds the whole command line. For NoFileMayGrow that is prlimit, --fsize=0,
    // --, the arena executable and then the game's flags.
    for (const std::string& word : c.Launcher) arguments.push_back(Expand(word, place));
    if (!c.Launcher.empty()) arguments.push_back(ARENA_EXECUTABLE);
    for (const std::string& argument : c.Arguments) arguments.push_back(Expand(argument, place));
    ChildProcess::Options options;
    // RefusesTheWorkingFolder passes "." as its data folder, which has to mean the place's work
    // folder and not the folder the tests were started from.
    options.WorkingFolder = place.Work().string();
    // The superuser reads and writes past every permission; the case runs as nobody instead.
    options.AsNobody = c.AsNobody && ::geteuid() == 0;
    const std::string program = c.Launcher.empty() ? ARENA_EXECUTABLE : Expand(c.Launcher.front(), place);
    // The launcher's first word is handed over as the program, so it leaves the arguments: for
    // NoFileMayGrow they now begin with --fsize=0. Without a launcher the list holds the game's
    // flags only and nothing is dropped.
    if (!c.Launcher.empty()) arguments.erase(arguments.begin());
    const ChildProcess run = ChildProcess::Run(program, arguments, options);
    // Nobody may be unable to reach the executable, for instance in a build folder closed to
    // others. That says nothing about the game, so the case is skipped; a start failure in a case
    // that keeps its user fails at the next check.
    if (options.AsNobody && !run.StartFailure.empty())
        GTEST_SKIP() << "This case needs the user nobody, who cannot run the game here: " << run.StartFailure;

    // These two end the test at once, since the exit code and output of a child that did not start
    // or did not finish prove nothing.
    ASSERT_EQ(run.StartFailure, "");
    ASSERT_FALSE(run.TimedOut) << "the run never ended";
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
    const std::vector<std::string> errors = LinesOf(run.Err);
    if (c.LastErrLine.empty()) {
        // Searching backwards from position 0 tests for a prefix only. Warnings and "error:" lines
        // are allowed in a run that ends well; a line starting with "arena:" is not.
        for (const std::string& line : errors) EXPECT_EQ(line.rfind("arena:", 0), std::string::npos) << line;
    } else {
        // Guards the back() below, which is undefined on an empty list. Only the last line is
        // compared because errors logged during play may stand before it, as in
        // ReadOnlyDataFolder.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), Expand(c.LastErrLine, place));
    }
    // A refused flag has to end the run before anything else is reported, so usage text or a log
    // line beside the message fails the case.
    if (c.ExitCode == CLI_ERROR) {
        EXPECT_EQ(errors.size(), 1u) << run.Err;
    }
    if (!c.Holds.empty()) {
        // Both streams are searched, so a row need not say which one carries the text. Where the
        // text ends in a line break, the match also proves that the line stops there.
        EXPECT_NE((run.Out + run.Err).find(Expand(c.Holds, place)), std::string::npos) << run.Out << run.Err;
    }
    c.Check(place);
}

// The case's name becomes the end of the test's name, as in
// Arena/ArenaCommand.EndsWithOneClearLineAndLosesNothing/NoLevels. GoogleTest accepts only
// letters, digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Arena, ArenaCommand, ::testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return std::string{info.param.Name}; });

// Through a pipe, as `arena | tee` reads it, each line arrives when it is written: the first
// level's start is seen, and the run stopped, long before that level ends.
TEST(ArenaOutput, EachLineArrivesThroughAPipeWhenItIsWritten) {
    const Place place;
    std::string settings = ReadText(place.AssetsFolder() / "Resources/Settings/GameSettings.json");
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    // If the settings no longer hold this exact text, the test stops here with a plain failure;
    // replace would otherwise throw on the position npos.
    ASSERT_NE(settings.find(countdown), std::string::npos);
    // Changes the countdown from 5 to 30 seconds, which in a real-time run leaves room for the
    // stop to arrive before the level is won.
    place.Author("Resources/Settings/GameSettings.json", settings.replace(settings.find(countdown), countdown.size(),
                                                                          "\"LevelCountdownDurationInSeconds\": 30"));
    std::vector<std::string> arguments;
    for (const std::string& argument : Play({"--realtime"})) arguments.push_back(Expand(argument, place));
    // Quiet runs print little, so a block-buffered output holds it all until the end.
    ChildProcess::Options options;
    options.WorkingFolder = place.Work().string();
    // The line break is part of the text, so the stop waits for the complete line.
    options.StopOnOut = "Level 1 starts\n";
    const ChildProcess run = ChildProcess::Run(ARENA_EXECUTABLE, arguments, options);
    ASSERT_FALSE(run.TimedOut);
    // A run that was stopped still has to end with 0, so the stop must count as an ordinary quit.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Level 1 starts\n"), std::string::npos) << run.Out;
    // Tells early output from late: if the lines were held back until the end, the start line
    // would arrive together with "Level 1 won" and this check would fail.
    EXPECT_EQ(run.Out.find("Level 1 won"), std::string::npos) << "the stop came only after the run had ended:\n"
                                                              << run.Out;
}

}  // namespace
