/*
 * Starts the arena executable as a child process with different flags and judges it from outside:
 * by its exit code, its two output streams and the picture files it writes. The commands go
 * through /usr/bin/env, so a case can drop or set environment variables for the child alone.
 * Assets are edited on disk first, because the child reads them when it runs. One test also draws
 * the same frame in this process with a WindowWorld and compares it with the child's picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/CanvasRenderer.h"
#include "engine/render/WindowWorld.h"
#include "support/ChildProcess.h"
#include "support/TestFolder.h"
#include "support/TextFile.h"

using namespace engine;

namespace {

// Runs the arena executable with the arguments, without the display variables when asked.
ChildProcess RunArena(const std::vector<std::string>& arguments, bool withoutDisplay = false) {
    // env takes its own options first, then the program, then that program's arguments, so the -u
    // pairs have to stand before the executable. This process keeps its display variables.
    std::vector<std::string> command;
    if (withoutDisplay) command = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    command.push_back(ARENA_EXECUTABLE);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return ChildProcess::Run("/usr/bin/env", command, {});
}

// Creates the folder under the test folder when it is missing and returns its path; a folder that
// is already there keeps its content.
std::string Folder(const std::string& name) {
    const auto folder = TestFolder() / name;
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The added newline ties the match to the end of a line: "Level 1 won" is not found in "Level 1
// won again". The start is not tied, so other text may stand before it on the same line.
bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

// A PNG file as the window's picture, bottom row first; empty when it cannot be read.
Image ReadPng(const std::string& file) {
    Image image;
    int channels = 0;
    // The 4 asks stb for four bytes a pixel whatever the file holds, which the index below relies
    // on; `channels` only receives the file's own count.
    stbi_uc* png = stbi_load(file.c_str(), &image.Width, &image.Height, &channels, 4);
    if (!png) return {};
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            // PNG rows run from the top and the picture's rows from the bottom, so row y comes
            // from file row Height - 1 - y. In a picture 4 wide and 3 high, the pixel x 1, y 0 is
            // read at byte 4 * (2 * 4 + 1) = 36 and stored at index 1.
            const stbi_uc* p =
                png + 4 * (static_cast<std::size_t>(image.Height - 1 - y) * static_cast<std::size_t>(image.Width) +
                           static_cast<std::size_t>(x));
            image.Pixels[static_cast<std::size_t>(y * image.Width + x)] = {p[0], p[1], p[2], p[3]};
        }
    stbi_image_free(png);
    return image;
}

TEST(WindowChoice, PlaysALevelToItsEndAndPrintsWhatTheHeadlessRunPrints) {
    TestAssets assets;
    std::string settings = ReadText((assets.AssetsFolder() / "Resources/Settings/GameSettings.json").string());
    // The setting is matched as literal text. If the file spells it differently, the assertion
    // stops the test here; without it, replace would get npos as its position and throw
    // std::out_of_range. The shortened countdown is also where the expected "HUD 00:02" comes
    // from.
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    ASSERT_NE(settings.find(countdown), std::string::npos);
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 2");
    assets.Author("Resources/Settings/GameSettings.json", settings);
    // Without --press-after the first panel would wait for a player and no level would start.
    const ChildProcess run = RunArena({"--window", "--press-after", "1", "--levels", "1", "--seed", "7", "--assets",
                                       assets.AssetsFolder().string(), "--data-dir", Folder("data")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    for (const char* line : {"Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200", "Level 1 starts",
                             "HUD 00:02", "Countdown over", "Level 1 won"})
        EXPECT_TRUE(Has(run.Out, line)) << line << "\nin:\n" << run.Out;
    // Matched only up to the bar, so the numbers after it are left open.
    EXPECT_NE(run.Out.find("Panel Won: Level 2 |"), std::string::npos) << run.Out;
}

TEST(WindowChoice, AScreenshotIsThePictureTheWindowShows) {
    // The 30 frames of the child and the 30 ticks below have to change together, and both sides
    // must read the same assets; otherwise the two pictures show different moments of the game.
    WindowWorld world;
    const std::string file = Folder("shot") + "/shot.png";
    const ChildProcess run = RunArena({"--screenshot", file, "--frames", "30", "--quiet", "--assets",
                                       world.AssetsFolder().string(), "--data-dir", Folder("data")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Image shot = ReadPng(file);
    ASSERT_GT(shot.Width, 0) << stbi_failure_reason();

    world.Load();
    world.Tick(30);
    const Image frame = world.Screen();
    ASSERT_EQ(shot.Width, frame.Width);
    ASSERT_EQ(shot.Height, frame.Height);
    // A pixel differs when one of its channels is off by more than 2 of 255, and fewer than one in
    // a thousand may differ. A 540 x 960 picture has 518400 pixels, so the integer division gives
    // 518 and 517 is the most that passes.
    int different = 0;
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x) {
            const Pixel p = shot.At(x, y);
            const Pixel q = frame.At(x, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++different;
        }
    EXPECT_LT(different, shot.Width * shot.Height / 1000);
}

// The window shows why before the run ends with the reason and exit code 1.
TEST(WindowChoice, AGameThatCannotGoOnShowsWhyInTheWindowAndExits1) {
    TestAssets assets;
    std::filesystem::remove(assets.AssetsFolder() / "Resources/Data/Levels/Level_1.json");
    const std::string file = Folder("shot") + "/shot.png";
    const ChildProcess run = RunArena({"--screenshot", file, "--frames", "600", "--press-after", "0.5", "--quiet",
                                       "--assets", assets.AssetsFolder().string(), "--data-dir", Folder("data")});
    EXPECT_EQ(run.ExitCode, 1);
    // Finds the last line that begins with "arena: "; the newline in the pattern also demands an
    // earlier line of errors. The search for Level_1 starts there, so a mention further up does
    // not count.
    const std::size_t last = run.Err.rfind("\narena: ");
    ASSERT_NE(last, std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("Level_1", last), std::string::npos) << run.Err;
    const Image shot = ReadPng(file);
    ASSERT_GT(shot.Width, 0) << stbi_failure_reason();
    EXPECT_GT(
        CountColour(shot, CanvasRenderer::NoticeMessageArea(shot.Width, shot.Height), {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f),
        200)
        << "no message on the screen";
}

TEST(WindowChoice, InTheWindowAPanelWaitsForThePlayerUnlessPressAfterIsGiven) {
    TestAssets assets;
    for (const bool pressAfter : {false, true}) {
        // Each run gets its own data folder, so progress saved by the waiting run cannot reach the
        // pressed one.
        const std::string folder = Folder(pressAfter ? "pressed" : "waiting");
        std::vector<std::string> arguments{"--screenshot", folder + "/shot.png", "--frames", "150", "--assets",
                                           assets.AssetsFolder().string(), "--data-dir", folder + "/data"};
        if (pressAfter) arguments.insert(arguments.end(), {"--press-after", "1"});
        const ChildProcess run = RunArena(arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(Has(run.Out, "Panel FirstStart: Level 1 | defeated 0 | total 0 | health 200 / 200")) << run.Out;
        // Compared with the flag itself, so the waiting run must also not start a level within its
        // 150 frames.
        EXPECT_EQ(Has(run.Out, "Level 1 starts"), pressAfter) << run.Out;
    }
}

TEST(WindowChoice, FlagsThatNeedADisplayOrEachOtherSayWhy) {
    struct Case {
        bool WithoutDisplay;
        std::vector<std::string> Arguments;
        const char* Said;
    };
    // The first two cases have complete flags, so only the missing display can be the complaint. A
    // lone --screenshot must be answered by naming --frames and a lone --frames by naming
    // --screenshot; a frame count of 0 is refused too.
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

// The picture is written whole or the run says which file it could not write, and exits 1.
TEST(WindowChoice, AScreenshotThatCannotBeWrittenIsAnErrorNamingTheFile) {
    struct Case {
        const char* Name;
        std::vector<std::string> Launcher;  // runs the executable under a limit
        std::string File;
        std::string Reason;
    };
    const std::string folder = Folder("shots");
    // /dev/full can be opened but refuses each write, so the first case fails at the start of the
    // data. The size limit lets 4096 bytes through and fails in the middle, which works only while
    // the picture is larger than that.
    const Case cases[] = {
        {"a full device", {}, "/dev/full", "No space left on device"},
        {"a file that takes no writes", {}, "/proc/version", "Input/output error"},
        {"a file size limit, which cut the picture short",
         {"/usr/bin/prlimit", "--fsize=4096", "--"},
         folder + "/cut.png",
         "File too large"},
    };
    WindowWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // With an empty launcher env runs the executable itself. Otherwise it runs prlimit, whose
        // "--" ends its own options, so that the flags that follow go to the executable.
        std::vector<std::string> command = c.Launcher;
        command.push_back(ARENA_EXECUTABLE);
        command.insert(command.end(), {"--screenshot", c.File, "--frames", "3", "--quiet", "--assets",
                                       world.AssetsFolder().string(), "--data-dir", Folder("data")});
        const ChildProcess run = ChildProcess::Run("/usr/bin/env", command, {});
        EXPECT_EQ(run.ExitCode, 1) << run.Err;
        const std::vector<std::string> lines = LinesOf(run.Err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "arena: cannot write the picture to '" + c.File + "': " + c.Reason);
    }
}

// The window runs on the display's own driver and says so; a driver that cannot give it
// OpenGL 3.3 core is named with its reason and what to install.
TEST(WindowChoice, SaysWhichDriverItGotOrWhyItGotNone) {
    struct Case {
        const char* Name;
        std::vector<std::string> Environment;
        int ExitCode;
        std::string Said;  // in the output, or in the last line of the errors
    };
    // The first case needs an X11 display whose driver gives OpenGL 3.3 core. The others change
    // what Mesa or SDL finds through variables those libraries read, so they need no other
    // display.
    const Case cases[] = {
        {"the display's own driver", {}, 0, "Window on the x11 video driver, OpenGL "},
        {"a driver of OpenGL 3.0", {"MESA_GL_VERSION_OVERRIDE=3.0"}, 1,
         "arena: cannot open the window: no OpenGL 3.3 core context: Could not create GL context: GLXBadFBConfig; "},
        {"no OpenGL library", {"SDL_OPENGL_LIBRARY=/nonexistent/libGL.so"}, 1,
         "arena: cannot open the window: no window: Failed loading /nonexistent/libGL.so: "},
        {"no OpenGL driver", {"LIBGL_DRIVERS_PATH=/nonexistent"}, 1, "arena: cannot open the window: "},
    };
    TestAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // env accepts NAME=value pairs only before the program's name, so the environment goes in
        // first.
        std::vector<std::string> command = c.Environment;
        command.insert(command.end(), {ARENA_EXECUTABLE, "--screenshot", Folder("shot") + "/shot.png", "--frames", "3",
                                       "--assets", assets.AssetsFolder().string(), "--data-dir", Folder("data")});
        const ChildProcess run = ChildProcess::Run("/usr/bin/env", command, {});
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
        // Xlib's default error handler prints this text and exits with 1, the same code as an
        // orderly refusal, so the exit code alone would not tell the two apart.
        EXPECT_EQ(run.Err.find("X Error of failed request"), std::string::npos) << run.Err;
        if (c.ExitCode == 0) {
            EXPECT_NE(run.Out.find(c.Said), std::string::npos) << run.Out;
            continue;
        }
        const std::vector<std::string> lines = LinesOf(run.Err);
        ASSERT_FALSE(lines.empty());
        // With 0 as its last argument rfind matches only at the start of the line. The successful
        // case above searches the whole output instead.
        EXPECT_EQ(lines.back().rfind(c.Said, 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find("install Mesa's drivers (Debian: libgl1-mesa-dri libglx-mesa0 libegl-mesa0)"),
                  std::string::npos)
            << lines.back();
    }
}

TEST(WindowChoice, WithoutADisplayTheGamePlaysHeadlessAndSaysSo) {
    TestAssets assets;
    // No --press-after is given and the level must still be won, so a headless run may not wait at
    // its panels as a window does.
    const ChildProcess run =
        RunArena({"--levels", "1", "--assets", assets.AssetsFolder().string(), "--data-dir", Folder("data")}, true);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(Has(run.Err, "No display (DISPLAY or WAYLAND_DISPLAY is not set): playing headless")) << run.Err;
    EXPECT_TRUE(Has(run.Out, "Level 1 won")) << run.Out;
}

}  // namespace
