#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <system_error>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "FlagChecks.h"
#include "GameRun.h"
#include "GameStateManagement/GameStateManager.h"
#include "window/WindowChoice.h"
#include "engine/log/Log.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/Storage.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// The installed assets, else the ones beside the executable, else the source tree's.
std::string DefaultAssetsFolder(const char* argv0) {
    const std::filesystem::path beside = std::filesystem::path{argv0}.parent_path() / "assets";
    if (std::filesystem::is_directory(beside)) return beside.string();
    return ARENA_ASSETS_DIR;
}

// The data folder must be, or be able to become, a folder: nothing on its way may be a file,
// and no name in it may be longer than a folder's name can be.
std::string CheckDataFolder(const std::string& text) {
    namespace fs = std::filesystem;
    if (text.empty()) return "expected a folder, got an empty path";
    for (const fs::path& part : fs::path{text})
        if (part.native().size() > NAME_MAX)
            return "'" + text + "' holds a name longer than " + std::to_string(NAME_MAX) + " characters";
    std::error_code error;
    for (fs::path at{text}; !at.empty(); at = at.parent_path()) {
        const fs::file_status status = fs::status(at, error);
        if (status.type() == fs::file_type::not_found) {
            if (at == at.parent_path()) break;
            continue;
        }
        // What cannot be looked at (no permission) is the game's to find out when it writes.
        if (fs::is_directory(status) || status.type() == fs::file_type::none) return {};
        return at == fs::path{text} ? "'" + text + "' is not a folder"
                                    : "'" + text + "' lies under '" + at.string() + "', which is not a folder";
    }
    return {};
}

// What a game refused the folder is told of the one that holds it.
std::string HolderOf(int argc, char** argv) {
    std::string holder = "process " + std::to_string(::getpid()) + ":";
    for (int i = 0; i < argc; ++i) holder += std::string{" "} + argv[i];
    return holder;
}

// One game at a time on a data folder: false when another holds it, which is said in one
// line. A folder that cannot be locked is played on, as without the lock, and said so.
bool HoldDataFolder(std::optional<engine::FolderLock>& lock, const std::string& holder, const std::string& prefix) {
    const std::string& folder = engine::Storage::PersistentDataPath();
    lock.emplace(folder, holder);
    switch (lock->GetState()) {
        case engine::FolderLock::State::Held: return true;
        case engine::FolderLock::State::HeldByAnother:
            std::cerr << prefix << "the data folder " << folder << " is in use by another game ("
                      << (lock->Holder().empty() ? "which has not said which yet" : lock->Holder())
                      << "); end that one first, or give this one another --data-dir\n";
            return false;
        case engine::FolderLock::State::Unlockable:
            std::cerr << "warning: Cannot lock the data folder " << folder << " (" << lock->Reason()
                      << "); going on without the lock, so another game on it could write over this one's saves\n";
            return true;
    }
    return true;
}

int ClearData(engine::ConsoleSink& console, const std::string& holder) {
    std::optional<engine::FolderLock> lock;
    if (engine::Storage::DirectoryExists(engine::Storage::PersistentDataPath()) &&
        !HoldDataFolder(lock, holder, "arena: clear-data: "))
        return 1;
    engine::Log::AddSink(&console);
    int exitCode = 0;
    try {
        GameStateManager{}.ClearPersistentData();
    } catch (const std::exception& e) {
        std::cerr << "arena: clear-data: " << e.what() << '\n';
        exitCode = 1;
    }
    engine::Log::RemoveSink(&console);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // Each line as it is written, also through a pipe or into a file (arena | tee).
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    CLI::App app{"arena: a single-player 3D arena shooter, in a window or headless"};
    app.set_version_flag("--version", std::string{"arena "} + ARENA_VERSION);
    RunOptions options;
    options.AssetsFolder = DefaultAssetsFolder(argv[0]);
    std::string dataDir;
    std::uint32_t seed = 0;
    app.add_option("--levels", options.Levels, "Stop after this many levels have ended")
        ->check(NumberFrom(1, INT_MAX, true, "a whole number of levels, 1 or more"));
    app.add_option("--data-dir", dataDir, "The persistent data folder (default: $XDG_DATA_HOME/arena)")
        ->check(CLI::Validator{[](std::string& text) { return CheckDataFolder(text); }, "FOLDER"});
    app.add_option("--assets", options.AssetsFolder, "The asset folder")->check(CLI::ExistingDirectory);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random numbers")
                           ->check(NumberFrom(0, std::numeric_limits<std::uint32_t>::max(), true,
                                              "a whole number from 0 to 4294967295"));
    app.add_option("--press-after", options.PressAfterSeconds,
                   "Seconds of game time between a panel opening and the press of its button")
        ->check(NumberFrom(0, RunOptions::MAX_PRESS_AFTER_SECONDS, false,
                           "a number of seconds from 0 to " + std::to_string(RunOptions::MAX_PRESS_AFTER_SECONDS)));
    app.add_flag("--realtime", options.Realtime, "Pace the frames to the clock");
    app.add_flag("--quiet", options.Quiet, "Leave out the game's information lines");
    // One line that names the flag and what it expected.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return "arena: " + std::string{error.what()} + "\n"; });
    WindowChoice window;
    window.AddFlags(app);
    auto* clearData = app.add_subcommand("clear-data", "Delete the persistent data folder and everything in it");
    clearData->fallthrough();  // --data-dir may follow the subcommand
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) engine::Storage::SetPersistentDataPath(dataDir);
    if (*seedOption) options.Seed = seed;

    // A file grown past the size limit fails its write, as a full disk does, instead of
    // ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::ConsoleSink console;
    const std::string holder = HolderOf(argc, argv);
    if (*clearData) return ClearData(console, holder);
    std::error_code ignored;  // a folder that cannot be made cannot be locked either, which is said
    std::filesystem::create_directories(engine::Storage::PersistentDataPath(), ignored);
    std::optional<engine::FolderLock> lock;
    if (!HoldDataFolder(lock, holder, "arena: ")) return 1;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (const auto code = window.Run(app, options, std::cout, std::cerr, stopRequested)) return *code;
    return GameRun{options, std::cout, std::cerr}.Run(stopRequested);
}
