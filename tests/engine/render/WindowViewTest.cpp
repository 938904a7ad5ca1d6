/*
 * Plays the game in a real window by pushing SDL events, then checks the save, the input values,
 * the positions in the scene and the pixels on the screen. Most of the tests drive a WindowWorld
 * step by step: StartLevel clicks through the first panel, HoldStick leaves the mouse pressed on
 * the stick, and the next steps let the game react. The last two tests play a whole HeadlessRun
 * instead, with ScriptedView standing between the run and the real WindowView. Pushed events take
 * effect only when a later step or shown frame handles them, so the order of pushing, stepping and
 * reading matters.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <iostream>
#include <sstream>
#include <string>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/HeadlessRun.h"
#include "Services/SaveSystem.h"
#include "Utilities/EnhancedOnScreenStick.h"
#include "Utilities/ServiceLocator.h"
#include "WindowWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/resources/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ForgetScene.h"
#include "support/TextFile.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;


// The value the stick last gave its control.
Vector2 StickValue(WindowWorld& world) {
    const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
    // Read from the input system's control and not from the stick itself, so it is the value that
    // the rest of the game gets to see.
    return InputSystem::Current().Control(stick->ControlPath()).ReadValue();
}

// Clicks the first panel's button where its layout rectangle lies on the screen.
void StartLevel(WindowWorld& world) {
    world.Load();
    // The ASSERT macros return from the function they stand in, which is why these helpers return
    // void.
    ASSERT_TRUE(world.Step());
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/FirstStartPanel/ActionButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    ASSERT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted) << "the click started no level";
}

// The mouse held on the stick, pushed `direction` (at most 1 long, y up the screen) of its range.
void HoldStick(WindowWorld& world, Vector2 direction) {
    const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
    // The stick's range is in canvas units and the mouse in window pixels; the scale factor turns
    // one into the other. A range of 100 at a scale of 0.5 is a push of 50 pixels.
    const float scale = Canvas::FindInParents(stick->GetGameObject())->ScaleFactor();
    const Vector2 centre = WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background"));
    // The button is not released here: the stick stays held until the caller pushes a release or
    // the app lets go of its pointers.
    PushMouse(world.GetWindow(), SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(world.GetWindow(), SDL_MOUSEMOTION, centre + direction * stick->MovementRange() * scale);
}

TEST(WindowView, AClickOnTheFirstPanelsButtonStartsLevel1AndThePanelLeavesThePicture) {
    WindowWorld world;
    world.Load();
    ASSERT_TRUE(world.Step());
    const Rect card = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/Card"));
    const Rect button = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/ActionButton"));
    const Color cardColour = world.GraphicColour("UI/FirstStartPanel/Card");
    const Color buttonColour = world.GraphicColour("UI/FirstStartPanel/ActionButton");
    const Image before = world.Screen();
    // Points near the card's corner and the button's left end keep clear of the writing in the
    // middle. Finding the colours here first gives meaning to their absence after the click.
    ASSERT_TRUE(IsColour(PixelAt(before, At(card, 0.05f, 0.05f)), cardColour));
    ASSERT_TRUE(IsColour(PixelAt(before, At(button, 0.06f, 0.5f)), buttonColour));

    Click(world.GetWindow(), button.Center());
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
    EXPECT_EQ(world.Save().CurrentLevelProgress.LevelNumber, 1);
    EXPECT_EQ(world.OpenPanel(), nullptr);
    const Image after = world.Screen();
    EXPECT_FALSE(IsColour(PixelAt(after, At(card, 0.05f, 0.05f)), cardColour));
    EXPECT_FALSE(IsColour(PixelAt(after, At(button, 0.06f, 0.5f)), buttonColour));
}

TEST(WindowView, ADragOnTheStickMovesThePlayerRightAndAReleaseStopsIt) {
    WindowWorld world;
    StartLevel(world);
    const auto* player = world.Scene().FindObjectOfType<PlayerSystem>();
    const ShapeRenderer& body = *player->GetComponent<ShapeRenderer>();
    const Vector3 start = WindowWorld::ShapeCentre(body);

    HoldStick(world, {1.0f, 0.0f});
    ASSERT_TRUE(world.StepFor(1.0f));
    const Vector3 now = WindowWorld::ShapeCentre(body);
    EXPECT_GT(now.x - start.x, 2.0f);
    // The push was purely sideways, so the player must hardly move in depth.
    EXPECT_NEAR(now.z, start.z, 0.5f);
    // On the screen, to the right of where it stood, and seen there.
    const Vector3 screen = world.ScreenPoint(now);
    EXPECT_GT(screen.x - world.ScreenPoint(start).x, 20.0f);
    EXPECT_TRUE(LooksLike(PixelAt(world.Screen(), screen), body.GetColor()));

    PushMouse(world.GetWindow(), SDL_MOUSEBUTTONUP, WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background")));
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_EQ(StickValue(world), Vector2(0.0f));
    // Taken half a second after the release, so the player has time to come to rest before its
    // stillness is measured.
    const Vector3 stopped = player->Position();
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_LT(Math::Distance(player->Position(), stopped), 0.05f);
}

// Several fingers at once: the stick follows the one that pressed it, whatever the others do.
TEST(WindowView, TheStickFollowsTheFingerThatPressedIt) {
    WindowWorld world;
    StartLevel(world);
    const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
    const float range = stick->MovementRange() * Canvas::FindInParents(stick->GetGameObject())->ScaleFactor();
    const Vector2 centre = WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background"));
    const Vector2 elsewhere{0.7f * static_cast<float>(world.GetWindow().Width()), 0.5f * static_cast<float>(world.GetWindow().Height())};
    const Window& window = world.GetWindow();

    // The finger on the stick has the higher id and presses first, so a stick that followed the
    // lowest id or the latest finger would fail here.
    PushFinger(window, SDL_FINGERDOWN, 41, centre);
    PushFinger(window, SDL_FINGERMOTION, 41, centre + Vector2{0.0f, range});  // up the screen
    PushFinger(window, SDL_FINGERDOWN, 7, elsewhere);
    PushFinger(window, SDL_FINGERMOTION, 7, elsewhere - Vector2{range, 0.0f});
    ASSERT_TRUE(world.Step());
    // Were the second finger followed, its drag to the left would show as x = -1.
    EXPECT_NEAR(StickValue(world).x, 0.0f, 1e-4f);
    EXPECT_NEAR(StickValue(world).y, 1.0f, 1e-4f);

    // Two releases that must not free the stick: the other finger's, and a mouse release that SDL
    // marks as made from a touch. Finger 41 is still down and steers again below.
    PushFinger(window, SDL_FINGERUP, 7, elsewhere);
    // A touch screen's copy of a finger as the mouse is not a pointer of its own.
    SDL_Event copied{};
    copied.type = SDL_MOUSEBUTTONUP;
    copied.button.which = SDL_TOUCH_MOUSEID;
    copied.button.button = SDL_BUTTON_LEFT;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error.
    ASSERT_EQ(SDL_PushEvent(&copied), 1);
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(StickValue(world).y, 1.0f, 1e-4f) << "another finger's release";

    PushFinger(window, SDL_FINGERMOTION, 41, centre + Vector2{range, 0.0f});
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(StickValue(world).x, 1.0f, 1e-4f);
    PushFinger(window, SDL_FINGERUP, 41, centre + Vector2{range, 0.0f});
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(StickValue(world), Vector2(0.0f));
}

TEST(WindowView, TheHudsCheatButtonWinsTheLevelAndTheWonPanelShowsItsLevelLine) {
    WindowWorld world;
    StartLevel(world);
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/HUD/CompleteLevelButton")));
    ASSERT_TRUE(world.StepFor(0.2f));
    const UIPanel* open = world.OpenPanel();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->PanelType(), UIPanelType::Won);
    // Level 1 was just won, and the panel names the level that comes next.
    EXPECT_EQ(open->LevelText()->GetText(), "Level 2");
    const Image screen = world.Screen();
    const Rect level = WindowWorld::ScreenRect(*open->LevelText()->GetComponent<RectTransform>());
    // Counts the pixels in the text's own colour inside its rectangle, so the line must be drawn
    // and not merely set.
    EXPECT_GT(CountColour(screen, level, open->LevelText()->GetColor(), 0.1f), 100);
}

// Minimised or without focus, the app is paused, which saves; the pointers are let go of.
TEST(WindowView, GoingAwayPausesTheAppWhichSavesAndLetsGoOfTheStick) {
    const std::pair<std::uint8_t, std::uint8_t> aways[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                                          {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}};
    for (const auto& [away, back] : aways) {
        SCOPED_TRACE(away == SDL_WINDOWEVENT_MINIMIZED ? "minimised" : "focus lost");
        WindowWorld world;
        StartLevel(world);
        HoldStick(world, {1.0f, 0.0f});
        ASSERT_TRUE(world.StepFor(0.5f));
        ASSERT_NEAR(StickValue(world).x, 1.0f, 1e-4f);
        world.Save().TotalDefeatedEnemiesNumber = 77;  // only a save from now on writes it
        const double time = world.Engine().GetClock().GameTime();

        // Both events are queued before the one step, so that step sees the app leave and come
        // back. The clock check below then allows a single frame of game time.
        PushWindowEvent(world.GetWindow(), away);
        PushWindowEvent(world.GetWindow(), back);
        ASSERT_TRUE(world.Step());
        const Json saved = Json::parse(ReadText(world.SaveFile()));
        EXPECT_EQ(saved["TotalDefeatedEnemiesNumber"], 77);
        EXPECT_EQ(saved["CurrentLevelProgress"]["IsCurrentLevelStarted"], true);
        EXPECT_EQ(StickValue(world), Vector2(0.0f));
        EXPECT_NEAR(world.Engine().GetClock().GameTime(), time + TestWorld::DT, 1e-6) << "one frame, then the wait";
    }
}

TEST(WindowView, TheCanvasAndTheCameraFollowTheWindowsSize) {
    WindowWorld world;
    world.Load();
    ASSERT_TRUE(world.Step());
    Window& window = world.GetWindow();
    SDL_SetWindowSize(SDL_GetWindowFromID(window.Id()), 960, 540);
    // The desktop may apply the new size some time later, so frames are played until the window
    // reports it, 600 at most.
    for (int frame = 0; window.Width() != 960 || window.Height() != 540; ++frame) {
        ASSERT_LT(frame, 600) << "the window kept its size";
        ASSERT_TRUE(world.Step());
    }
    // One more frame at the final size, so the camera and the canvas have had the chance to take
    // it over.
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Camera::Main()->PixelWidth(), 960);
    EXPECT_EQ(Camera::Main()->PixelHeight(), 540);
    const Canvas& canvas = *Canvas::FindInParents(world.Object("UI/FirstStartPanel"));
    // The smaller ratio counts, so that the whole layout fits: 960 / 1080 is 0.889 and 540 / 1920
    // is 0.281, so here the height decides.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), std::min(960.0f / 1080.0f, 540.0f / 1920.0f));
    // The card keeps its shape, in the middle of the window.
    const Rect card = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/Card"));
    const Vector2 authored = world.Object("UI/FirstStartPanel/Card").GetComponent<RectTransform>()->SizeDelta();
    EXPECT_NEAR(card.Size.y, authored.y * canvas.ScaleFactor(), 0.5f);
    EXPECT_NEAR(card.Center().x, 480.0f, 1.0f);
    EXPECT_GT(card.Min.y, 0.0f);
    EXPECT_LT(card.Max().y, 540.0f);
    const Image screen = world.Screen();
    EXPECT_TRUE(IsColour(PixelAt(screen, At(card, 0.05f, 0.05f)), world.GraphicColour("UI/FirstStartPanel/Card")));

    // The click is aimed at the button's new place, so it starts the level only if the pointer's
    // positions follow the new size too.
    Click(window, WindowWorld::ScreenCentre(world.RectOf("UI/FirstStartPanel/ActionButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
}

// The navigation mesh lies within a cell's height of the ground it was built on.
constexpr float FLOOR_TOLERANCE = 0.15f;

TEST(WindowView, AStickHeldDownRunsThePlayerToTheGroundsEdgeAndItStaysOnTheNavigationMesh) {
    WindowWorld world;
    std::string settings = ReadText(world.AssetsFolder() / "Resources/Settings/GameSettings.json");
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    ASSERT_NE(settings.find(countdown), std::string::npos);
    // A longer countdown keeps the level from ending before the player has reached the edge; the
    // last check of the test makes sure of it.
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 60");
    world.Author("Resources/Settings/GameSettings.json", settings);
    StartLevel(world);
    const auto* player = world.Scene().FindObjectOfType<PlayerSystem>();
    const Vector3 ground = world.Object("Environment/Ground").GetComponent<ShapeRenderer>()->Size();
    HoldStick(world, {0.0f, -1.0f});  // down the screen, away from the spawn points

    float furthest = player->Position().z;
    int stillFrames = 0;
    // Ends after 60 frames in a row without progress, or after 1800 frames in all. The check after
    // the loop tells the two apart.
    for (int frame = 0; frame < 30 * 60 && stillFrames < 60; ++frame) {
        ASSERT_TRUE(world.Step());
        const Vector3 at = player->Position();
        ASSERT_NEAR(at.y, 0.0f, FLOOR_TOLERANCE) << "off the ground at frame " << frame;
        ASSERT_LE(std::abs(at.x), ground.x * 0.5f);
        ASSERT_LE(std::abs(at.z), ground.z * 0.5f);
        Vector3 onMesh;
        ASSERT_TRUE(NavMesh::SamplePosition(at, onMesh, 1.0f)) << "off the navigation mesh at frame " << frame;
        // Height is left out, because the mesh may lie a little above or below the ground; only
        // the sideways distance must be small.
        ASSERT_LT(Math::Distance(Vector3{onMesh.x, 0.0f, onMesh.z}, Vector3{at.x, 0.0f, at.z}), 0.05f) << frame;
        // The player runs towards smaller z. With the furthest at -10, reaching -10.05 sets the
        // count back to 0, while -10.00005 is too little to count as progress and adds one.
        stillFrames = at.z < furthest - 1e-4f ? 0 : stillFrames + 1;
        furthest = std::min(furthest, at.z);
    }
    EXPECT_EQ(stillFrames, 60) << "still running at " << furthest;
    // For a ground 40 deep the edge is at -20, and the player must have got beyond -18.5.
    EXPECT_LT(furthest, -ground.z * 0.5f + 1.5f) << "stopped short of the edge";
    EXPECT_EQ(world.OpenPanel(), nullptr) << "the level ended on the way";
}

}  // namespace

// A window run played in this process: the script runs before each frame is shown, as the
// desktop's events would come in between frames.
class ScriptedView final : public RunView {
public:
    using Script = std::function<void(Engine&, std::int64_t frame)>;
    using FailureScript = std::function<void(const std::string& reason)>;

    // The view is kept by reference and must outlive this object. The script is called on every
    // frame and must not be empty; the failure script may be left out.
    ScriptedView(WindowView& view, Script script, FailureScript onFailure = {})
        : _view(view), _script(std::move(script)), _onFailure(std::move(onFailure)) {}

    // The script goes first, so the events it pushes are already waiting when the view shows the
    // same frame. The view's answer is passed on unchanged.
    bool Show(Engine& engine, std::int64_t frame) override {
        _script(engine, frame);
        return _view.Show(engine, frame);
    }
    // The view keeps the reason up until the window is closed, so the failure script has to push a
    // quit beforehand, or the test would wait for a player.
    void ShowFailure(const std::string& reason) override {
        if (_onFailure) _onFailure(reason);
        _view.ShowFailure(reason);
    }

private:
    WindowView& _view;
    Script _script;
    FailureScript _onFailure;
};

HeadlessOptions WindowOptions(const TestAssets& assets) {
    HeadlessOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    // No limit on levels that a test could reach, so the run does not end by itself before the
    // script closes the window.
    options.Levels = std::numeric_limits<int>::max();
    options.PressAfterSeconds = 0.5f;
    options.Seed = 7;
    return options;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first, because the subtraction is unsigned and would wrap round for a
    // text shorter than its ending. An empty ending matches any text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The close button, Escape and the desktop's quit all quit the app, which saves; the run ends well.
TEST(WindowView, ClosingTheWindowSavesAndEndsTheRunWithExitCode0) {
    struct Case {
        const char* Name;
        std::function<void(const Window&)> Close;
    };
    const Case cases[] = {
        {"close button", [](const Window& w) { PushWindowEvent(w, SDL_WINDOWEVENT_CLOSE); }},
        {"Escape", [](const Window& w) { PushKey(w, SDLK_ESCAPE); }},
        {"quit", [](const Window&) { PushQuit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ForgetScene forget;  // after the run's engine has ended
        TestAssets assets;
        Window window;
        // Stays 0 throughout, so the run has to end through the close event and not through this
        // flag.
        const volatile std::sig_atomic_t stop = 0;
        WindowView view{window, "", 0, stop, std::cerr};
        // Also serves as the mark that the window has been closed: 0 means not yet. The level
        // starts only after the panel's half second, so the real value is above 0.
        std::int64_t closedAt = 0;
        std::int64_t lastFrame = 0;
        ScriptedView scripted{view, [&](Engine&, std::int64_t frame) {
                                  lastFrame = frame;
                                  if (closedAt || !ServiceLocator::Resolve<SaveSystem>()->Data()->CurrentLevelProgress.IsCurrentLevelStarted) return;
                                  // Changed just before the close, so the file can hold 55 only if
                                  // the game saved after this point.
                                  ServiceLocator::Resolve<SaveSystem>()->Data()->TotalDefeatedEnemiesNumber = 55;
                                  c.Close(window);
                                  closedAt = frame;
                              },
                              [](const std::string& reason) {
                                  // A failed run is reported as a test failure, and the quit lets
                                  // the window close instead of waiting.
                                  ADD_FAILURE() << reason;
                                  PushQuit();
                              }};
        std::ostringstream out;
        std::ostringstream err;
        // The run is a temporary, so it is gone by the time the save file is read below.
        EXPECT_EQ(HeadlessRun(WindowOptions(assets), out, err).Run(stop, &scripted), 0) << err.str();
        EXPECT_EQ(lastFrame, closedAt) << "the frame after the close was not played";
        const Json saved = Json::parse(ReadText(assets.SaveFile()));
        EXPECT_EQ(saved["TotalDefeatedEnemiesNumber"], 55);
        EXPECT_EQ(saved["CurrentLevelProgress"]["IsCurrentLevelStarted"], true);
    }
}

// A game that cannot go on says why in the window until it is closed, then the run ends with
// the reason and exit code 1.
TEST(WindowView, AGameThatCannotGoOnShowsWhyUntilTheWindowIsClosed) {
    TestAssets assets;
    // Without the first level's file the game cannot start the level, which brings about the
    // failure this test needs.
    fs::remove(assets.AssetsFolder() / "Resources/Data/Levels/Level_1.json");
    Window window;
    const volatile std::sig_atomic_t stop = 0;
    WindowView view{window, "", 0, stop, std::cerr};
    std::string shown;
    int written = 0;
    ScriptedView scripted{view, [](Engine&, std::int64_t) {},
                          [&](const std::string& reason) {
                              shown = reason;
                              // Drawn here directly, because ShowFailure returns only after the
                              // window has been closed, too late to read the picture. White pixels
                              // in the message's area show that there is writing in it.
                              view.DrawFailure(reason);
                              const Image picture = window.ReadPixels();
                              written = CountColour(picture, CanvasRenderer::NoticeMessageArea(picture.Width, picture.Height),
                                                    {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);
                              PushQuit();
                          }};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(HeadlessRun(WindowOptions(assets), out, err).Run(stop, &scripted), 1);
    EXPECT_NE(shown.find("Level_1"), std::string::npos) << shown;
    EXPECT_GT(written, 200) << "no message in the notice";
    // Only the ending is compared, so other lines may come before the reason on the error output.
    EXPECT_TRUE(EndsWith(err.str(), "arena: " + shown + "\n")) << err.str();
}
