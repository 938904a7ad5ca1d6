/*
 * Draws the game's canvas through a WindowWorld and judges the result by pixels. Positions and
 * colours are taken from the UI objects themselves, so the tests follow the authored layout
 * instead of fixed coordinates. Pointer events go to the current EventSystem, and a new image is
 * taken after each step to compare with the one before. The first test covers a panel with a
 * button, the second the on-screen stick.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utilities/EnhancedOnScreenStick.h"
#include "WindowWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TextFile.h"

using namespace engine;

namespace {

Color TextColour(WindowWorld& world, const std::string& path) {
    // The object must have a Text component, as the pointer is used unchecked.
    return world.Object(path).GetComponent<Text>()->GetColor();
}

TEST(CanvasRenderer, APanelShowsItsCardTextsAndAButtonThatSinksWhileHeld) {
    WindowWorld world;
    world.Load();
    world.Tick();
    // Canvases are fitted to the window before any rectangle is read, since the pixel positions
    // below depend on the scale.
    world.GetWindow().FitCanvases();
    const Rect card = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/Card"));
    const RectTransform& buttonRect = world.RectOf("UI/FirstStartPanel/ActionButton");
    const Rect button = WindowWorld::ScreenRect(buttonRect);
    const Color cardColour = world.GraphicColour("UI/FirstStartPanel/Card");
    const Color buttonColour = world.GraphicColour("UI/FirstStartPanel/ActionButton");
    const Rect level = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/LevelText"));
    const Color levelColour = TextColour(world, "UI/FirstStartPanel/LevelText");
    // Beside the caption, and just under the top edge.
    const Vector2 face = At(button, 0.06f, 0.5f);
    // Two pixels inside the top edge: enough to see the button at rest, and the first place it
    // uncovers when it sinks. Screen y grows upwards here.
    const Vector2 top{face.x, button.Max().y - 2.0f};

    const Image rest = world.Screen();
    EXPECT_TRUE(IsColour(PixelAt(rest, At(card, 0.05f, 0.05f)), cardColour));
    EXPECT_TRUE(IsColour(PixelAt(rest, face), buttonColour));
    EXPECT_TRUE(IsColour(PixelAt(rest, top), buttonColour));
    // Its shadow, just below it: the same colour, darker.
    const Pixel shadow = PixelAt(rest, Vector2{button.Center().x, button.Min.y - 2.0f});
    EXPECT_TRUE(LooksLike(shadow, buttonColour));
    EXPECT_LT(Brightness(shadow), Brightness(PixelAt(rest, face)) - 0.1f);
    // The level line is written in its rectangle; the line that nothing writes shows nothing.
    EXPECT_EQ(world.Object("UI/FirstStartPanel/LevelText").GetComponent<Text>()->GetText(), "Level 1");
    EXPECT_GT(CountColour(rest, level, levelColour, 0.1f), 100);
    const Rect timeLeft = WindowWorld::ScreenRect(world.RectOf("UI/FirstStartPanel/TimeLeftText"));
    // Every pixel of the rectangle must have the card's colour, so a single drawn glyph would
    // lower the count and fail.
    EXPECT_EQ(CountColour(rest, timeLeft, cardColour),
              static_cast<int>(timeLeft.Size.x) * static_cast<int>(timeLeft.Size.y));

    auto& events = EventSystem::Current();
    events.PointerDown(button.Center());
    const Image held = world.Screen();
    // The face has moved down, so the card shows where the button's top edge was.
    EXPECT_TRUE(IsColour(PixelAt(held, top), cardColour)) << "the face sank";
    EXPECT_TRUE(LooksLike(PixelAt(held, face), buttonColour));
    EXPECT_LT(Brightness(PixelAt(held, face)), Brightness(PixelAt(rest, face)) - 0.05f);

    // Released over the same button, this counts as a press; the panel is checked after a tick,
    // and both its card and its button must be gone from the image.
    events.PointerUp(button.Center());
    world.Tick();
    const Image pressed = world.Screen();
    EXPECT_FALSE(world.Object("UI/FirstStartPanel").ActiveSelf());
    EXPECT_FALSE(IsColour(PixelAt(pressed, At(card, 0.05f, 0.05f)), cardColour));
    EXPECT_FALSE(IsColour(PixelAt(pressed, face), buttonColour));
}

// The stick's background and handle as circles, over the scene where the stick's component
// places them, shown as its kind says.
TEST(CanvasRenderer, TheStickShowsWhereItsComponentPutsItAndWhenItsKindSays) {
    for (const bool onlyWhenPressed : {false, true}) {
        SCOPED_TRACE(onlyWhenPressed ? "shown only when pressed" : "always shown");
        WindowWorld world;
        if (onlyWhenPressed) {
            std::string scene = ReadText(world.AssetsFolder() / "Scene/Arena.json");
            const std::string shown =
                "\"showOnlyWhenPressed\": false,\n                            \"showOnStart\": true";
            // The search text includes the scene file's line break and indentation. If the scene
            // is laid out differently, the test stops here instead of running the second pass with
            // the unchanged setting.
            ASSERT_NE(scene.find(shown), std::string::npos);
            scene.replace(scene.find(shown), shown.size(), "\"showOnlyWhenPressed\": true,\n \"showOnStart\": false");
            // The edited scene has to be in place before StartLevel loads it.
            world.Author("Scene/Arena.json", scene);
        }
        world.StartLevel(0.5f);
        world.GetWindow().FitCanvases();
        const RectTransform& background = world.RectOf("UI/Stick/Background");
        const RectTransform& handle = world.RectOf("UI/Stick/Background/Handle");
        const auto* stick = world.Object("UI/Stick").GetComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>();
        const float scale = Canvas::FindInParents(handle.GetGameObject())->ScaleFactor();
        const Vector2 centre = WindowWorld::ScreenCentre(background);
        const float radius = WindowWorld::ScreenRect(background).Size.x * 0.5f;
        // How much the canvas lightens the scene at a point.
        const auto lift = [&](Vector2 at) {
            // Frame is the scene without the canvas and Screen has the canvas over it, so the
            // difference does not depend on what lies behind. Both are drawn anew on each call and
            // show the state of that moment.
            const Image scene = world.Frame();
            const Image screen = world.Screen();
            return Brightness(PixelAt(screen, at)) - Brightness(PixelAt(scene, at));
        };
        // Three quarters of the radius out is on the background but clear of the resting handle;
        // 1.3 radii is beyond the background, where the canvas must change nothing.
        const Vector2 ring = centre + Vector2{0.75f * radius, 0.0f};
        const Vector2 outside = centre + Vector2{1.3f * radius, 0.0f};

        // Both sides are booleans: the handle must be visible when the stick is always shown and
        // invisible when it waits for a press.
        EXPECT_EQ(lift(centre) > 0.2f, !onlyWhenPressed) << "the handle at rest";
        EXPECT_EQ(lift(ring) > 0.05f, !onlyWhenPressed) << "the background's ring";
        EXPECT_LT(std::abs(lift(outside)), 0.02f);

        auto& events = EventSystem::Current();
        events.PointerDown(centre);
        // The movement range is in canvas units, so the scale turns it into pixels. At 0.8 of the
        // range the handle is not held back by its limit and should follow the finger within a
        // pixel.
        const Vector2 drag{0.8f * stick->MovementRange() * scale, 0.0f};
        events.PointerMove(centre + drag);
        const Vector2 moved = WindowWorld::ScreenCentre(handle);
        EXPECT_NEAR(moved.x - centre.x, drag.x, 1.0f);
        EXPECT_GT(lift(moved), 0.2f) << "the handle under the finger";
        EXPECT_GT(lift(centre), 0.05f) << "the background, shown while pressed";
        // The centre now shows the background alone, which lightens the scene less than the handle
        // does.
        EXPECT_LT(lift(centre), lift(moved) - 0.1f) << "the handle has left the centre";

        events.PointerUp(centre + drag);
        EXPECT_EQ(lift(centre) > 0.2f, !onlyWhenPressed) << "the handle back at the centre, or hidden";
    }
}

}  // namespace
