#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/BackgroundProcess.h"
#include "support/TestFolder.h"
#include "support/TestWorld.h"
#include "support/TextFile.h"

// The window on a display that goes away while the game plays.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* XVFB = "/usr/bin/Xvfb";

// A virtual display of the test's own, which it may end whenever it likes.
class PrivateDisplay {
public:
    PrivateDisplay()
        : _server{XVFB, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x1024x24"}, TestFolder() / "xvfb"} {
    }

    // Its number, once the server has said it; empty when it did not start.
    std::string Number() {
        if (!_server.WaitForOutput("\n", 30s)) return {};
        const std::string out = _server.Out();
        return out.substr(0, out.find('\n'));
    }
    void Kill() {
        _server.Signal(SIGKILL);
        _server.Wait(30s);
    }
    std::string Err() const { return _server.Err(); }

private:
    BackgroundProcess _server;
};

// Long enough that no auto-save comes between the level's start and the end of the display.
void SaveRarely(const TestAssets& assets) {
    const fs::path file = assets.AssetsFolder() / "Resources/Settings/GameSettings.json";
    std::string settings = ReadText(file);
    const std::string interval = "\"SaveIntervalInSeconds\": 2";
    ASSERT_NE(settings.find(interval), std::string::npos);
    assets.Author("Resources/Settings/GameSettings.json",
                  settings.replace(settings.find(interval), interval.size(), "\"SaveIntervalInSeconds\": 600"));
}

TEST(ArenaDisplay, ALostXConnectionSavesTheProgressAndEndsWithTheReason) {
    if (!fs::exists(XVFB)) GTEST_SKIP() << "no Xvfb";
    TestAssets assets;
    SaveRarely(assets);
    PrivateDisplay display;
    const std::string number = display.Number();
    ASSERT_FALSE(number.empty()) << display.Err();
    BackgroundProcess game{
        "/usr/bin/env",
        {"-u", "WAYLAND_DISPLAY", "DISPLAY=:" + number, ARENA_EXECUTABLE, "--window", "--press-after", "0.5", "--seed",
         "7", "--assets", assets.AssetsFolder().string(), "--data-dir", assets.DataFolder().string()},
        TestFolder() / "game"};
    ASSERT_TRUE(game.WaitForFile(assets.SaveFile(), LevelUnderWay(1), 120s)) << "no level started\n" << game.Err();
    // The level start's save has landed; whatever comes later is the quit's.
    const auto levelStartSave = fs::last_write_time(assets.SaveFile());
    std::this_thread::sleep_for(1s);

    display.Kill();
    const std::optional<int> code = game.Wait(60s);
    ASSERT_TRUE(code.has_value()) << "the game outlived its display";
    EXPECT_EQ(*code, 1);
    const std::vector<std::string> lines = LinesOf(game.Err());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "arena: the connection to the X display :" + number + " was lost");
    EXPECT_GT(fs::last_write_time(assets.SaveFile()), levelStartSave + 500ms) << "the quit did not save";
    EXPECT_NE(ReadText(assets.SaveFile()).find(LevelUnderWay(1)), std::string::npos) << ReadText(assets.SaveFile());
}

}  // namespace
