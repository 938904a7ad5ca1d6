#include <csignal>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "GameStateManagement/GameStateManager.h"
#include "Scene/HeadlessRun.h"
#include "engine/log/Log.h"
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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"arena: a single-player 3D arena shooter, played headless"};
    app.set_version_flag("--version", std::string{"arena "} + ARENA_VERSION);
    HeadlessOptions options;
    options.AssetsFolder = DefaultAssetsFolder(argv[0]);
    std::string dataDir;
    std::uint32_t seed = 0;
    app.add_option("--levels", options.Levels, "Stop after this many levels have ended")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", dataDir, "The persistent data folder (default: $XDG_DATA_HOME/arena)");
    app.add_option("--assets", options.AssetsFolder, "The asset folder")->check(CLI::ExistingDirectory);
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--press-after", options.PressAfterSeconds,
                   "Seconds of game time between a panel opening and the press of its button")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--realtime", options.Realtime, "Pace the frames to the clock");
    app.add_flag("--quiet", options.Quiet, "Leave out the game's information lines");
    auto* clearData = app.add_subcommand("clear-data", "Delete the persistent data folder and everything in it");
    clearData->fallthrough();  // --data-dir may follow the subcommand
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) engine::Storage::SetPersistentDataPath(dataDir);
    if (*seedOption) options.Seed = seed;

    engine::ConsoleSink console;
    if (*clearData) {
        engine::Log::AddSink(&console);
        GameStateManager{}.ClearPersistentData();
        engine::Log::RemoveSink(&console);
        return 0;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    return HeadlessRun{options, std::cout, std::cerr}.Run(stopRequested);
}
