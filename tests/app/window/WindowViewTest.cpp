/*
 * Plays the windowed game inside the test's own process and checks both what is drawn and what is
 * saved. Most tests step a WindowWorld by hand and push SDL events between steps; the last two
 * hand a ScriptedView to GameRun, which plays the frames itself. A pushed event shows its effect
 * once a step or PollEvents has taken it in, so results are read after that. Places come from
 * layout rectangles turned into window pixels with y upwards from the bottom, and colours are read
 * back from the picture.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <iostream>
#include <sstream>
#include <string>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "GameRun.h"
#include "Services/SaveSystem.h"
#include "Utilities/EnhancedOnScreenStick.h"
#include "Utilities/ServiceLocator.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/PointerInput.h"
#include "engine/render/WindowWorld.h"
#include "engine/resources/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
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
    // Reads the input control at the stick's own path, which is where the value arrives for others
    // to use, and not the stick's state. A full push gives a value 1 long.
    const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
    return InputSystem::Current().Control(stick->ControlPath()).ReadValue();
}

// Clicks the first panel's button where its layout rectangle lies on the screen.
void StartLevel(WindowWorld& world) {
    // A failed ASSERT returns from this function only, so the calling test goes on to its own
    // checks. The macros also need the void return type.
    world.Load();
    ASSERT_TRUE(world.Step());
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/FirstStartPanel/ActionButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    ASSERT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted) << "the click started no level";
}

// The mouse held on the stick, pushed `direction` (at most 1 long, y up the screen) of its range.
void HoldStick(WindowWorld& world, Vector2 direction) {
    // The stick's range is in canvas units and the mouse moves in pixels, hence the canvas scale:
    // with a range of 100 and a scale of 0.5, direction (1, 0) puts the mouse 50 pixels right of
    // the centre. The button stays down on return, so the stick is held until a test sends the
    // release or the window goes away.
    const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
    const float scale = Canvas::FindInParents(stick->GetGameObject())->ScaleFactor();
    const Vector2 centre = WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background"));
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
    // These two checks prove that the points show the card and the button before the click.
    // Without them, the opposite checks at the end would pass even if the panel had never been
    // drawn.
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

    // Right on the screen is +x in the world here, so a second of full push must raise x by more
    // than 2 and leave z within 0.5 of the start.
    HoldStick(world, {1.0f, 0.0f});
    ASSERT_TRUE(world.StepFor(1.0f));
    const Vector3 now = WindowWorld::ShapeCentre(body);
    EXPECT_GT(now.x - start.x, 2.0f);
    EXPECT_NEAR(now.z, start.z, 0.5f);
    // On the screen, to the right of where it stood, and seen there.
    const Vector3 screen = world.ScreenPoint(now);
    EXPECT_GT(screen.x - world.ScreenPoint(start).x, 20.0f);
    EXPECT_TRUE(LooksLike(PixelAt(world.Screen(), screen), body.GetColor()));

    // The player gets half a second after the release to come to rest. Only then is its position
    // taken, and over the next half second it may drift by less than 0.05.
    PushMouse(world.GetWindow(), SDL_MOUSEBUTTONUP, WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background")));
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_EQ(StickValue(world), Vector2(0.0f));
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
    const Vector2 elsewhere{0.7f * static_cast<float>(world.GetWindow().Width()),
                            0.5f * static_cast<float>(world.GetWindow().Height())};
    const Window& window = world.GetWindow();

    // Finger 7 lands later than finger 41 and has the lower number, so a stick that followed the
    // newest finger or the lowest id would fail. The value has to stay at (0, 1), the push of
    // finger 41.
    PushFinger(window, SDL_FINGERDOWN, 41, centre);
    PushFinger(window, SDL_FINGERMOTION, 41, centre + Vector2{0.0f, range});  // up the screen
    PushFinger(window, SDL_FINGERDOWN, 7, elsewhere);
    PushFinger(window, SDL_FINGERMOTION, 7, elsewhere - Vector2{range, 0.0f});
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(StickValue(world).x, 0.0f, 1e-4f);
    EXPECT_NEAR(StickValue(world).y, 1.0f, 1e-4f);

    PushFinger(window, SDL_FINGERUP, 7, elsewhere);
    // A touch screen's copy of a finger as the mouse is not a pointer of its own.
    SDL_Event copied{};
    // SDL gives this id to mouse events it makes out of touches, so the release must not end the
    // hold of finger 41. SDL_PushEvent returns 1 when the event went into the queue.
    copied.type = SDL_MOUSEBUTTONUP;
    copied.button.which = SDL_TOUCH_MOUSEID;
    copied.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&copied), 1);
    ASSERT_TRUE(world.Step());
    EXPECT_NEAR(StickValue(world).y, 1.0f, 1e-4f) << "another finger's release";

    // Finger 41 still steers after the other finger has left, and its own release brings the value
    // back to zero.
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
    // The line names the level that comes next, not the one just won.
    EXPECT_EQ(open->LevelText()->GetText(), "Level 2");
    const Image screen = world.Screen();
    const Rect level = WindowWorld::ScreenRect(*open->LevelText()->GetComponent<RectTransform>());
    // Counts pixels near the text's colour inside its rectangle, so the line must be drawn and not
    // only set.
    EXPECT_GT(CountColour(screen, level, open->LevelText()->GetColor(), 0.1f), 100);
}

// Minimised or without focus, the app is paused, which saves; the pointers are let go of.
TEST(WindowView, GoingAwayPausesTheAppWhichSavesAndLetsGoOfTheStick) {
    // Each pair is an event that takes the window away and the one that brings it back.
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

        // Both events are queued before the step. The run waits while the window is away, so with
        // the first event alone nothing would end that wait. The clock check below shows that the
        // time away is not played.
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
    // The desktop may apply the new size some frames later, so the loop steps until the window
    // reports it and gives up after 600 frames.
    for (int frame = 0; window.Width() != 960 || window.Height() != 540; ++frame) {
        ASSERT_LT(frame, 600) << "the window kept its size";
        ASSERT_TRUE(world.Step());
    }
    // One step more, so that the camera and the canvas have seen the size which the loop's last
    // step may have brought in.
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Camera::Main()->PixelWidth(), 960);
    EXPECT_EQ(Camera::Main()->PixelHeight(), 540);
    const Canvas& canvas = *Canvas::FindInParents(world.Object("UI/FirstStartPanel"));
    // The smaller of the two ratios wins, so that the whole layout fits: 960 / 1080 is about 0.889
    // and 540 / 1920 is 0.28125, so the height decides and the scale is 0.28125.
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

    // The click goes to the button's new place, so pointer positions must follow the new size as
    // the picture does.
    Click(window, WindowWorld::ScreenCentre(world.RectOf("UI/FirstStartPanel/ActionButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_TRUE(world.Save().CurrentLevelProgress.IsCurrentLevelStarted);
}

// The navigation mesh lies within a cell's height of the ground it was built on.
constexpr float FLOOR_TOLERANCE = 0.15f;

TEST(WindowView, AStickHeldDownRunsThePlayerToTheGroundsEdgeAndItStaysOnTheNavigationMesh) {
    WindowWorld world;
    // The countdown is raised from 5 to 60 so that the level is still running when the player
    // reaches the edge; the check of the open panel at the end fails if it is not.
    std::string settings = ReadText(world.AssetsFolder() / "Resources/Settings/GameSettings.json");
    const std::string countdown = "\"LevelCountdownDurationInSeconds\": 5";
    ASSERT_NE(settings.find(countdown), std::string::npos);
    settings.replace(settings.find(countdown), countdown.size(), "\"LevelCountdownDurationInSeconds\": 60");
    world.Author("Resources/Settings/GameSettings.json", settings);
    StartLevel(world);
    const auto* player = world.Scene().FindObjectOfType<PlayerSystem>();
    const Vector3 ground = world.Object("Environment/Ground").GetComponent<ShapeRenderer>()->Size();
    HoldStick(world, {0.0f, -1.0f});  // down the screen, away from the spawn points

    // The player runs towards lower z, so `furthest` is the lowest z so far. A frame that does not
    // get more than 0.0001 beyond it counts as still, and progress sets the count back to 0; 60
    // still frames in a row mean the player has stopped. If that does not happen within 30 * 60
    // frames, the loop ends and the check after it fails.
    float furthest = player->Position().z;
    int stillFrames = 0;
    for (int frame = 0; frame < 30 * 60 && stillFrames < 60; ++frame) {
        ASSERT_TRUE(world.Step());
        const Vector3 at = player->Position();
        ASSERT_NEAR(at.y, 0.0f, FLOOR_TOLERANCE) << "off the ground at frame " << frame;
        ASSERT_LE(std::abs(at.x), ground.x * 0.5f);
        ASSERT_LE(std::abs(at.z), ground.z * 0.5f);
        // Looks for a point of the mesh within 1 of the player. Both heights are set to 0 before
        // the distance is taken, because the mesh may lie a little above or below the ground; only
        // a sideways gap of 0.05 or more fails.
        Vector3 onMesh;
        ASSERT_TRUE(NavMesh::SamplePosition(at, onMesh, 1.0f)) << "off the navigation mesh at frame " << frame;
        ASSERT_LT(Math::Distance(Vector3{onMesh.x, 0.0f, onMesh.z}, Vector3{at.x, 0.0f, at.z}), 0.05f) << frame;
        stillFrames = at.z < furthest - 1e-4f ? 0 : stillFrames + 1;
        furthest = std::min(furthest, at.z);
    }
    EXPECT_EQ(stillFrames, 60) << "still running at " << furthest;
    // The ground reaches half its size to each side of the origin. With a depth of 40 the edge is
    // at -20, and the player must get beyond -18.5.
    EXPECT_LT(furthest, -ground.z * 0.5f + 1.5f) << "stopped short of the edge";
    EXPECT_EQ(world.OpenPanel(), nullptr) << "the level ended on the way";
}

// Gives the first visible banner, or null while there is none, so tests wait for one with
// StepUntil before they dereference the result.
const BannerView* ShownBanner() {
    for (const BannerView* banner : MobileAds::Current().Banners())
        if (banner->IsVisible()) return banner;
    return nullptr;
}

// Brings the bytes from 0..255 to 0..1, so 51 becomes 0.2. Alpha is set to 1 whatever the pixel
// holds, which makes the result an opaque colour to compare with.
Color ColourOf(Pixel p) {
    return {static_cast<float>(p.r) / 255.0f, static_cast<float>(p.g) / 255.0f, static_cast<float>(p.b) / 255.0f, 1.0f};
}

// Where the game's own elements lie on the screen, which the banner must leave clear.
const char* const CLEAR_OF_THE_BANNER[] = {
    "UI/Stick",
    "UI/Stick/Background",
    "UI/HUD/CountdownText",
    "UI/HUD/CompleteLevelButton",
    "UI/FirstStartPanel/ActionButton",
    "UI/StartWithNextLevelPanel/ActionButton",
    "UI/WonPanel/ActionButton",
    "UI/DeadPanel/ActionButton",
    "UI/ContinuePanel/ActionButton",
    "UI/RestartGamePanel/ActionButton",
};

// The anchored adaptive banner spans the window's width, as tall as its width (in portrait) or
// its height (in landscape) asks; the stick, the HUD and the panels' buttons lie above it.
TEST(WindowView, TheBannerLiesAtTheBottomAcrossTheWindowAndTheLayoutKeepsClearOfIt) {
    struct Case {
        int Width, Height;
        float BannerHeight;
    };
    // 81 is 0.15 of the width 540, but the same share would give 45 for the width 300 and 108 for
    // the height 720, where 50 and 90 are expected. The three cases therefore cover more than one
    // plain proportion.
    for (const Case& c : {Case{540, 960, 81.0f}, Case{300, 400, 50.0f}, Case{1280, 720, 90.0f}}) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        WindowWorld world;
        // The size is set before StartLevel loads the scene, so the layout starts at this size
        // instead of changing to it.
        world.Resize(c.Width, c.Height);
        StartLevel(world);
        ASSERT_TRUE(world.StepUntil([] { return ShownBanner() != nullptr; }, 2.0f)) << "no banner";
        const Rect banner = MobileAds::Current().PlaceOf(*ShownBanner());
        EXPECT_EQ(banner.Min, Vector2(0.0f));
        EXPECT_EQ(banner.Size, Vector2(static_cast<float>(c.Width), c.BannerHeight));

        // Light from edge to edge above its texts; the scene just above it.
        const Image screen = world.Screen();
        // Three points at 85% of the banner's height: half a pixel in from each side, and the
        // middle. For a banner of 540 x 81 these are x 0.5, 270 and 539.5 at y 68.85.
        const float row = 0.85f * banner.Size.y;
        for (const float x : {0.5f, 0.5f * banner.Size.x, banner.Size.x - 0.5f})
            EXPECT_GT(Brightness(PixelAt(screen, Vector2{x, row})), 0.9f) << "at " << x;
        EXPECT_LT(Brightness(PixelAt(screen, Vector2{0.5f * banner.Size.x, banner.Max().y + 2.0f})), 0.8f);

        // StartLevel has closed the first panel by now, so the panels' buttons are judged by their
        // layout rectangles and do not have to be on the screen.
        for (const char* path : CLEAR_OF_THE_BANNER)
            EXPECT_GT(WindowWorld::ScreenRect(world.RectOf(path)).Min.y, banner.Max().y) << path;
    }
}

// The banner takes the presses on it, as a phone's ad view does; the stick above it still
// takes its own.
TEST(WindowView, WithTheBannerUpTheStickStillTakesPressesAndAPressOnTheBannerIsTheBanners) {
    WindowWorld world;
    StartLevel(world);
    ASSERT_TRUE(world.StepUntil([] { return ShownBanner() != nullptr; }, 2.0f)) << "no banner";
    const Rect banner = MobileAds::Current().PlaceOf(*ShownBanner());

    Click(world.GetWindow(), banner.Center());
    ASSERT_TRUE(world.Step());
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(MobileAds::Current().ActivityLines().back(), "Clicked Banner test-banner");
    // A press without its release, so that the pointer would still be down after the step if the
    // game had taken it. A whole click would be over by then and prove nothing.
    PushMouse(world.GetWindow(), SDL_MOUSEBUTTONDOWN, banner.Center());
    ASSERT_TRUE(world.Step());
    EXPECT_FALSE(EventSystem::Current().IsPressed(PointerInput::MOUSE_POINTER))
        << "the game took a press on the banner";
    // The mouse is let go before HoldStick, which sends a press of its own with the same button.
    PushMouse(world.GetWindow(), SDL_MOUSEBUTTONUP, banner.Center());

    const auto* player = world.Scene().FindObjectOfType<PlayerSystem>();
    const Vector3 start = player->Position();
    HoldStick(world, {1.0f, 0.0f});
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_NEAR(StickValue(world).x, 1.0f, 1e-4f);
    EXPECT_GT(player->Position().x - start.x, 1.0f);
}

// The interstitial that follows a won panel lies over the scene, the canvas and the banner;
// its close button takes it away and gives the window back to the panel.
TEST(WindowView, AnInterstitialCoversEverythingAfterAWonPanelAndItsCloseButtonTakesItAway) {
    WindowWorld world;
    StartLevel(world);
    ASSERT_TRUE(world.StepUntil([] { return ShownBanner() != nullptr; }, 2.0f)) << "no banner";
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/HUD/CompleteLevelButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    const UIPanel* won = world.OpenPanel();
    ASSERT_NE(won, nullptr);
    ASSERT_EQ(won->PanelType(), UIPanelType::Won);
    const Rect card = WindowWorld::ScreenRect(world.RectOf("UI/WonPanel/Card"));
    const Color cardColour = world.GraphicColour("UI/WonPanel/Card");
    // A point inside each thing the ad has to cover: the panel's card and button, the HUD's button
    // and text, the stick, and the banner. They are worked out while the banner is up, because
    // ShownBanner() is dereferenced here.
    const Vector2 covered[] = {At(card, 0.05f, 0.05f),
                               WindowWorld::ScreenCentre(world.RectOf("UI/WonPanel/ActionButton")),
                               WindowWorld::ScreenCentre(world.RectOf("UI/HUD/CompleteLevelButton")),
                               WindowWorld::ScreenRect(world.RectOf("UI/HUD/CountdownText")).Min + Vector2{4.0f},
                               WindowWorld::ScreenCentre(world.RectOf("UI/Stick/Background")),
                               At(MobileAds::Current().PlaceOf(*ShownBanner()), 0.5f, 0.85f)};
    // Kept for comparison: a point that had the ad's colour already would not show that the ad
    // covers it, so the loop below looks at both pictures.
    const Image before = world.Screen();

    // Frames without the window's turn, so that the run does not wait under the ad.
    ASSERT_TRUE(world.RunUntil([] { return MobileAds::Current().ShownAd() != nullptr; }, 1.5f)) << "no interstitial";
    const Image shown = world.Screen();
    // The ad's background colour is taken from the picture, 2 pixels in from the lower left
    // corner, and serves as the measure for the covered points and the label.
    const Color ad = ColourOf(PixelAt(shown, Vector2{2.0f, 2.0f}));
    for (const Vector2& at : covered) {
        EXPECT_TRUE(IsColour(PixelAt(shown, at), ad)) << at.x << ", " << at.y;
        EXPECT_FALSE(IsColour(PixelAt(before, at), ad)) << at.x << ", " << at.y;
    }
    const Rect close = MobileAds::Current().CloseButtonPlace();
    EXPECT_GT(Brightness(PixelAt(shown, At(close, 0.5f, 0.12f))), 0.8f) << "no close button";
    // A box of 64 x 24 near the upper left corner, 1536 pixels in all. Fewer than 768 of them may
    // have the ad's plain colour, so more than half must show something else.
    const Rect label{{16.0f, static_cast<float>(shown.Height) - 40.0f}, {64.0f, 24.0f}};
    EXPECT_LT(CountColour(shown, label, ad), static_cast<int>(label.Size.x * label.Size.y) / 2) << "no label";

    Click(world.GetWindow(), close.Center());
    // Takes the click in without playing a frame, so the ad is already gone when the next step
    // gives the window its turn and that step has nothing to wait for.
    ASSERT_TRUE(world.GetWindow().PollEvents());
    EXPECT_EQ(MobileAds::Current().ShownAd(), nullptr) << "the close button missed";
    ASSERT_TRUE(world.Step());
    EXPECT_TRUE(IsColour(PixelAt(world.Screen(), At(card, 0.05f, 0.05f)), cardColour));
    ASSERT_TRUE(world.Step());
    const std::vector<std::string> lines = world.Log().Lines();
    // Gives the index of the first equal line, or the number of lines when there is none. The last
    // comparison below proves that the closing line exists, and since each of the others must come
    // before the next, they exist too.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Showing interstitial ad."), at("Interstitial ad full screen content opened."));
    EXPECT_LT(at("Interstitial ad full screen content opened."), at("Interstitial ad paid 1000 USD."));
    EXPECT_LT(at("Interstitial ad paid 1000 USD."), at("Interstitial ad full screen content closed."));
    EXPECT_LT(at("Interstitial ad full screen content closed."), static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_EQ(world.OpenPanel(), won) << "the panel still waits for its button";
}

// As a phone's game under an ad's own screen: the app is paused, which saves, and the game
// holds still until the ad closes; presses reach the ad, not the panel under it.
TEST(WindowView, UnderAnInterstitialTheAppIsPausedUntilTheAdClosesByItself) {
    WindowWorld world;
    std::string scene = ReadText(world.AssetsFolder() / "Scene/Arena.json");
    // No click on the close button comes in this test, so the ad must end by itself while the step
    // below waits under it. For that a ShowDuration is put into the scene's text right behind the
    // settings' type, before the world loads it.
    const std::string settings = "\"type\": \"MobileAdsSettings\",";
    ASSERT_NE(scene.find(settings), std::string::npos);
    scene.replace(scene.find(settings), settings.size(), settings + " \"DefaultBehaviour\": {\"ShowDuration\": 0.5},");
    world.Author("Scene/Arena.json", scene);
    StartLevel(world);
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/HUD/CompleteLevelButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    ASSERT_TRUE(world.RunUntil([] { return MobileAds::Current().ShownAd() != nullptr; }, 1.5f)) << "no interstitial";
    world.Save().TotalDefeatedEnemiesNumber = 77;  // only a save from now on writes it
    const double time = world.Engine().GetClock().GameTime();

    // The click lands where the panel's button lies under the ad. The ad must take it, which the
    // log shows, and the panel must still be open afterwards.
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/WonPanel/ActionButton")));
    // RunUntil left out the window's turn, so the pause comes with this step. It plays one frame
    // and waits until the ad is gone, so the clock is up by one DT and the 77 has reached the save
    // file.
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(MobileAds::Current().ShownAd(), nullptr) << "still up when the run went on";
    EXPECT_NEAR(world.Engine().GetClock().GameTime(), time + TestWorld::DT, 1e-6) << "one frame, then the wait";
    EXPECT_EQ(Json::parse(ReadText(world.SaveFile()))["TotalDefeatedEnemiesNumber"], 77);
    ASSERT_TRUE(world.Step());
    EXPECT_TRUE(world.Log().Contains("Interstitial ad was clicked."));
    EXPECT_TRUE(world.Log().Contains("Interstitial ad full screen content closed."));
    ASSERT_NE(world.OpenPanel(), nullptr) << "the press under the ad reached the panel";

    // The same click on the same place, now with no ad above it, reaches the panel and takes the
    // game to level 2.
    Click(world.GetWindow(), WindowWorld::ScreenCentre(world.RectOf("UI/WonPanel/ActionButton")));
    ASSERT_TRUE(world.StepFor(0.5f));
    EXPECT_EQ(world.OpenPanel(), nullptr);
    EXPECT_EQ(world.Save().CurrentLevelProgress.LevelNumber, 2);
}

}  // namespace

// A window run played in this process: the script runs before each frame is shown, as the
// desktop's events would come in between frames.
class ScriptedView final : public RunView {
public:
    using Script = std::function<void(Engine&, std::int64_t frame)>;
    using FailureScript = std::function<void(const std::string& reason)>;

    ScriptedView(WindowView& view, Script script, FailureScript onFailure = {})
        : _view(view), _script(std::move(script)), _onFailure(std::move(onFailure)) {}

    bool Show(Engine& engine, std::int64_t frame) override {
        // The script goes first, so that events it pushes are already queued when the window takes
        // its turn in the same frame. The window's answer is passed on unchanged.
        _script(engine, frame);
        return _view.Show(engine, frame);
    }
    void ShowFailure(const std::string& reason) override {
        // The failure script may be left out. The window's own ShowFailure comes last and stays
        // until the window is closed, so a script that wants the run to end has to push the quit
        // before it returns.
        if (_onFailure) _onFailure(reason);
        _view.ShowFailure(reason);
    }

private:
    // Not owned: the view must outlive this object.
    WindowView& _view;
    Script _script;
    FailureScript _onFailure;
};

RunOptions WindowOptions(const TestAssets& assets) {
    // The level count is set so high that the run does not end by itself, and the panels are
    // pressed after half a second without a player. The end is therefore up to the script that
    // uses these options.
    RunOptions options;
    options.AssetsFolder = assets.AssetsFolder().string();
    options.Levels = std::numeric_limits<int>::max();
    options.PressAfterSeconds = 0.5f;
    options.Seed = 7;
    return options;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first because the subtraction is unsigned: with a text of 3 characters
    // and an end of 5 it would wrap to a huge position, and compare would throw std::out_of_range.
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
        // Locals are destroyed in reverse order, so the first one declared is the last to go,
        // after the view, the window and the assets.
        const ForgetScene forget;  // after the run's engine has ended
        TestAssets assets;
        Window window;
        // Stays 0 for the whole run, so a stop signal cannot be what ends it.
        const volatile std::sig_atomic_t stop = 0;
        WindowView view{window, "", 0, stop, std::cerr};
        std::int64_t closedAt = 0;
        std::int64_t lastFrame = 0;
        ScriptedView scripted{view, [&](Engine&, std::int64_t frame) {
                                  lastFrame = frame;
                                  // Returns early until the level has started, and again once the
                                  // close has been sent, so the close is sent once. A `closedAt`
                                  // of 0 means not closed yet, which is unambiguous because the
                                  // panel is pressed only after half a second, well past frame 0.
                                  if (closedAt || !ServiceLocator::Resolve<SaveSystem>()
                                                       ->Data()
                                                       ->CurrentLevelProgress.IsCurrentLevelStarted)
                                      return;
                                  // Set just before the close, so finding 55 in the file proves a
                                  // save after this moment.
                                  ServiceLocator::Resolve<SaveSystem>()->Data()->TotalDefeatedEnemiesNumber = 55;
                                  c.Close(window);
                                  closedAt = frame;
                              },
                              [](const std::string& reason) {
                                  // A failing run is recorded as a test failure and then told to
                                  // quit; without the quit the window would go on showing the
                                  // reason and the test would hang.
                                  ADD_FAILURE() << reason;
                                  PushQuit();
                              }};
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(GameRun(WindowOptions(assets), out, err).Run(stop, &scripted), 0) << err.str();
        // The script notes the frame number before its early return, so equal numbers mean that no
        // further frame was shown after the close.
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
    // Without the first level's data the game cannot start that level; the reason it gives must
    // name the file.
    fs::remove(assets.AssetsFolder() / "Resources/Data/Levels/Level_1.json");
    Window window;
    const volatile std::sig_atomic_t stop = 0;
    WindowView view{window, "", 0, stop, std::cerr};
    // Filled in by the failure script. If that is not called they stay empty and 0, and the checks
    // at the end fail.
    std::string shown;
    int written = 0;
    ScriptedView scripted{view, [](Engine&, std::int64_t) {},
                          [&](const std::string& reason) {
                              shown = reason;
                              // Draws the notice and returns, so its pixels can be read here.
                              // ScriptedView calls the waiting ShowFailure right after this
                              // script, and the quit pushed below is what ends that wait.
                              view.DrawFailure(reason);
                              const Image picture = window.ReadPixels();
                              written =
                                  CountColour(picture, CanvasRenderer::NoticeMessageArea(picture.Width, picture.Height),
                                              {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);
                              PushQuit();
                          }};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(GameRun(WindowOptions(assets), out, err).Run(stop, &scripted), 1);
    EXPECT_NE(shown.find("Level_1"), std::string::npos) << shown;
    EXPECT_GT(written, 200) << "no message in the notice";
    // The last line of the errors must carry the very words the window was given, not merely a
    // similar reason.
    EXPECT_TRUE(EndsWith(err.str(), "arena: " + shown + "\n")) << err.str();
}
