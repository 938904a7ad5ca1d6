/*
 * Runs the arena executable as a separate process and judges it from outside, by its exit code,
 * the lines it prints and the picture it writes. RunArena builds the command and can hide the
 * display from the child, while ReadText, Folder and Has prepare the files and search the output.
 * Tests that play the game give it their own assets and a data folder under the test folder. The
 * screenshot test also plays the same number of frames in this process and compares the two
 * pictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "WindowWorld.h"
#include "support/ChildProcess.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty string, which the callers' searches then fail to
// match.
std::string ReadText(const std::string& path) {
    std::ifstream in{path};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the arena executable with the arguments, without the display variables when asked.
ChildProcess RunArena(const std::vector<std::string>& arguments, bool withoutDisplay = false) {
    std::vector<std::string> command;
    // These are options of env, so they must come before the program's name: env takes the first
    // word that is not an option as the program to run.
    if (withoutDisplay) command = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    command.push_back(ARENA_EXECUTABLE);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return ChildProcess::Run("/usr/bin/env", command, {});
}

// Asking again for a folder that exists is fine: create_directories leaves it as it is.
std::string Folder(const std::string& name) {
    const auto folder = TestFolder() / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The text must stand at the end of a line, but may have more before it. A last line without a
// line break is not found.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

TEST(WindowChoice, PlaysALevelToItsEndAndPrintsWhatTheHeadlessRunPrints) {
    TestAssets assets;
    std::string settings = ReadText((assets.AssetsFolder() / "Resources/Settings/GameSettings.json").string());
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    // Checked first, because replace() throws when it is given npos as the position.
    ASSERT_NE(settings.find(countdown), std::string::npos);
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 2");
    assets.Author("Resources/Settings/GameSettings.json", settings);
    const ChildProcess run = RunArena({"--window", "--press-after", "1", "--levels", "1", "--seed", "7", "--assets",
                                       assets.AssetsFolder().string(), "--data-dir", Folder("data")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    for (const char* line : {"Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200", "Level 1 starts", "HUD 00:02",
                             "Countdown over", "Level 1 won"})
        EXPECT_TRUE(Has(run.Out, line)) << line << "\nin:\n" << run.Out;
    // Only the start of the line is compared, up to the first bar; what follows is left open. The
    // won panel already names the next level.
    EXPECT_NE(run.Out.find("Panel Won: Level 2 |"), std::string::npos) << run.Out;
}

TEST(WindowChoice, AScreenshotIsThePictureTheWindowShows) {
    WindowWorld world;
    const std::string file = Folder("shot") + "/shot.png";
    const ChildProcess run = RunArena({"--screenshot", file, "--frames", "30", "--quiet", "--assets", world.AssetsFolder().string(),
                                       "--data-dir", Folder("data")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for four channels whatever the file holds, so each pixel below is 4 bytes apart.
    stbi_uc* png = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();

    world.Load();
    // As many frames as --frames gave the child, on the same assets, so both pictures show the
    // same moment.
    world.Tick(30);
    const Image frame = world.Frame();
    ASSERT_EQ(width, frame.Width);
    ASSERT_EQ(height, frame.Height);
    int different = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The file's rows run from the top and the frame's from the bottom, so y is turned
            // over. In a picture 3 wide and 4 high, the frame's (1, 0) is pixel 3 * 3 + 1 = 10 of
            // the file, at byte 40.
            const stbi_uc* p = png + 4 * (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
            const Pixel q = frame.At(x, y);
            // Each colour channel may be off by 2; alpha is not compared.
            if (std::abs(p[0] - q.r) > 2 || std::abs(p[1] - q.g) > 2 || std::abs(p[2] - q.b) > 2) ++different;
        }
    stbi_image_free(png);
    EXPECT_LT(different, width * height / 1000);
}

TEST(WindowChoice, InTheWindowAPanelWaitsForThePlayerUnlessPressAfterIsGiven) {
    TestAssets assets;
    for (const bool pressAfter : {false, true}) {
        // A folder for each run, so the second does not start from data the first left behind.
        const std::string folder = Folder(pressAfter ? "pressed" : "waiting");
        std::vector<std::string> arguments{"--screenshot", folder + "/shot.png", "--frames", "150", "--assets",
                                           assets.AssetsFolder().string(), "--data-dir", folder + "/data"};
        if (pressAfter) arguments.insert(arguments.end(), {"--press-after", "1"});
        const ChildProcess run = RunArena(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(Has(run.Out, "Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200")) << run.Out;
        // Checks both ways: the level starts with the flag, and does not start without it.
        EXPECT_EQ(Has(run.Out, "Level 1 starts"), pressAfter) << run.Out;
    }
}

TEST(WindowChoice, FlagsThatNeedADisplayOrEachOtherSayWhy) {
    struct Case {
        bool WithoutDisplay;
        std::vector<std::string> Arguments;
        // A part of the message expected on the error output.
        const char* Said;
    };
    const Case cases[] = {
        {true, {"--window"}, "need a display"},
        {true, {"--screenshot", "a.png", "--frames", "3"}, "need a display"},
        {false, {"--screenshot", "a.png"}, "--frames"},
        {false, {"--frames", "3"}, "--screenshot"},
        {false, {"--headless", "--window"}, "--window"},
        {false, {"--screenshot", "a.png", "--frames", "0"}, "--frames"},
    };
    for (const Case& c : cases) {
        const ChildProcess run = RunArena(c.Arguments, c.WithoutDisplay);
        EXPECT_NE(run.ExitCode, 0) << c.Arguments.front();
        EXPECT_NE(run.Err.find(c.Said), std::string::npos) << c.Arguments.front() << ": " << run.Err;
    }
}

TEST(WindowChoice, WithoutADisplayTheGamePlaysHeadlessAndSaysSo) {
    TestAssets assets;
    // No --press-after here, yet the level gets played: without a window the panels do not wait
    // for a player. Nor is --window given, which would make the missing display an error.
    const ChildProcess run = RunArena({"--levels", "1", "--assets", assets.AssetsFolder().string(), "--data-dir", Folder("data")}, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(Has(run.Err, "No display (DISPLAY or WAYLAND_DISPLAY is not set): playing headless")) << run.Err;
    EXPECT_TRUE(Has(run.Out, "Level 1 won")) << run.Out;
}

}  // namespace
