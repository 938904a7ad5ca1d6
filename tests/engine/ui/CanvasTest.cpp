/*
 * Builds canvases from JSON and checks how their size, position and scale follow from the pixel
 * size, the scale factor, a camera or a reference resolution. The usual order is to register the
 * component types, build the tree and load the scene; later setter calls must show in the laid-out
 * elements without another load or a tick. The last test covers reading the data itself: good
 * values arrive in the components, and a bad one raises an AssetError that names its field.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assembly/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/resources/AssetError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(Canvas, OverlayCoversTheScreenInCanvasUnits) {
    RegisterEngineComponents();
    RegisterInputComponents();
    const Json tree = Json::parse(R"({"name": "Canvas", "position": [7, 7, 7], "components": [
        {"type": "Canvas", "scaleFactor": 2, "pixelSize": [1200, 800]}, {"type": "RectTransform"}],
        "children": [{"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": [-10, -20]}]}]})");
    Engine engine;
    GameObject& root = SceneAssembler::BuildTree(engine.GetScene(), tree, "CanvasScene", nullptr);
    engine.GetScene().Load();
    auto* canvas = root.GetComponent<Canvas>();
    auto* rect = root.GetComponent<RectTransform>();
    // Sizes are in canvas units: 1200 x 800 pixels at scale 2 make 600 x 400.
    EXPECT_EQ(rect->Size(), Vector2(600, 400));
    // The same numbers as above but in pixels, being half of 1200 x 800. The authored position (7,
    // 7, 7) is replaced, since an overlay's place comes from the screen.
    EXPECT_EQ(root.GetTransform().Position(), Vector3(600, 400, 0)) << "the rectangle's center on the screen's";
    // The corner element is placed against the laid-out canvas, though it was read before.
    const Vector3 corner = engine.GetScene().Find("Corner")->GetTransform().Position();
    // The offset of (-10, -20) units is doubled into pixels, which puts the corner at (1180, 760).
    EXPECT_EQ(corner, Vector3(1200 - 20, 800 - 40, 0));

    // Going from scale 2 to 4 halves the size in units, 1200 / 4 = 300, and doubles the corner's
    // inset in pixels. Both are read straight after the call.
    canvas->SetScaleFactor(4);
    EXPECT_EQ(rect->Size(), Vector2(300, 200));
    EXPECT_EQ(engine.GetScene().Find("Corner")->GetTransform().Position(), Vector3(1200 - 40, 800 - 80, 0));
    EXPECT_EQ(Canvas::FindInParents(*engine.GetScene().Find("Corner")), canvas);
}

TEST(Canvas, WithACameraItsPlacementIsAuthored) {
    RegisterEngineComponents();
    RegisterInputComponents();
    RegisterPresentationComponents();
    const Json tree = Json::parse(R"({"name": "Root", "children": [
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 50, "screenWidth": 640,
         "screenHeight": 480}]},
        {"name": "Canvas", "position": [1, 2, 30], "components": [
            {"type": "Canvas", "worldCamera": "Camera", "scaleFactor": 3}, {"type": "RectTransform"}]}]})");
    Engine engine;
    SceneAssembler::BuildTree(engine.GetScene(), tree, "CameraScene", nullptr);
    engine.GetScene().Load();
    auto* canvas = engine.GetScene().Find("Canvas")->GetComponent<Canvas>();
    // The scene data names the camera by its object's name; the width of 640 below shows that this
    // very camera was found.
    ASSERT_NE(canvas->WorldCamera(), nullptr);
    EXPECT_EQ(canvas->WorldCamera()->PixelWidth(), 640);
    EXPECT_EQ(canvas->GetTransform().Position(), Vector3(1, 2, 30));
    // The scale factor of 3 does not reach the transform when a camera is set, and the authored
    // position is kept as well, unlike on an overlay.
    EXPECT_EQ(canvas->GetTransform().LossyScale(), Vector3(1));
}

// Laid out for a reference screen, a canvas takes the largest scale at which all of it fits.
TEST(Canvas, AReferenceResolutionScalesItToFitTheScreen) {
    RegisterEngineComponents();
    RegisterInputComponents();
    const Json tree = Json::parse(R"({"name": "Canvas", "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "pixelSize": [540, 960]}, {"type": "RectTransform"}],
        "children": [{"name": "Top", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "sizeDelta": [300, 100],
                "anchoredPosition": [0, 0]}]}]})");
    Engine engine;
    GameObject& root = SceneAssembler::BuildTree(engine.GetScene(), tree, "ScaledScene", nullptr);
    engine.GetScene().Load();
    auto* canvas = root.GetComponent<Canvas>();
    // 540 / 1080 and 960 / 1920 both give 0.5.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f) << "from its pixel size at creation";
    struct Case {
        Vector2 Pixels;
        float Scale;
    };
    // The scale is the smaller of width / 1080 and height / 1920. For 960 x 540 these are 0.889
    // and 0.28125, so the height decides. It also decides for 2160 x 1920, and the width for 1080
    // x 3840, both at 1.
    const Case cases[] = {{{1080, 1920}, 1.0f},
                          {{540, 960}, 0.5f},
                          {{960, 540}, 540.0f / 1920.0f},
                          {{2160, 1920}, 1.0f},
                          {{1080, 3840}, 1.0f}};
    for (const Case& c : cases) {
        canvas->FitScreen(c.Pixels);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.Scale) << c.Pixels.x << " x " << c.Pixels.y;
        EXPECT_EQ(canvas->PixelSize(), c.Pixels);
        // On the roomier axis the canvas becomes larger than its reference: 2160 x 1920 at scale 1
        // is 2160 units wide, not 1080.
        EXPECT_EQ(root.GetComponent<RectTransform>()->Size(), c.Pixels / c.Scale);
        // The top element stays at the top middle of the screen, its size scaled.
        const Transform& top = engine.GetScene().Find("Top")->GetTransform();
        // For 960 x 540 the width in units is 960 / 0.28125 = 3413.33, which a float has to round,
        // so the way back to pixels is compared with a tolerance.
        EXPECT_NEAR(top.Position().x, c.Pixels.x * 0.5f, 1e-3f);
        EXPECT_NEAR(top.Position().y, c.Pixels.y, 1e-3f);
    }
    // A width of zero would make the smaller ratio 0, and no size in units could be had by
    // dividing by it.
    EXPECT_THROW(canvas->FitScreen({0, 960}), std::invalid_argument);

    canvas->SetScaleFactor(2.0f);
    const Json plain = Json::parse(R"({"name": "Plain", "components": [{"type": "Canvas", "scaleFactor": 2}]})");
    auto* fixed = SceneAssembler::BuildTree(engine.GetScene(), plain, "PlainScene", nullptr).GetComponent<Canvas>();
    // The call still records the new pixel size, as the last check shows, though there is no
    // reference to fit.
    fixed->FitScreen({640, 480});
    EXPECT_FLOAT_EQ(fixed->ScaleFactor(), 2.0f) << "without a reference the scale is kept";
    EXPECT_EQ(fixed->PixelSize(), Vector2(640, 480));
}

// How UI elements look is editor data; a wrong value names its field.
TEST(Canvas, ItsElementsReadTheirLooksAndBadValuesNameTheirField) {
    RegisterEngineComponents();
    const Json good = Json::parse(R"({"name": "Look", "components": [
        {"type": "Graphic", "shape": "Circle", "color": [0.1, 0.2, 0.3, 0.4], "cornerRadius": 12},
        {"type": "Text", "text": "Ünïcode", "color": [1, 0, 0], "fontSize": 64, "alignment": "Right", "bold": true},
        {"type": "Button", "caption": "GO", "fontSize": 30}]})");
    {
        // The block ends this engine before the cases below create theirs, so two are never alive
        // together.
        Engine engine;
        const GameObject& look = SceneAssembler::BuildTree(engine.GetScene(), good, "LookScene", nullptr);
        const auto* graphic = look.GetComponent<Graphic>();
        EXPECT_EQ(graphic->Kind(), Graphic::Shape::Circle);
        EXPECT_EQ(graphic->GetColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_FLOAT_EQ(graphic->CornerRadius(), 12.0f);
        const auto* text = look.GetComponent<Text>();
        // Characters beyond ASCII have to come through parsing byte for byte.
        EXPECT_EQ(text->GetText(), "Ünïcode");
        // The data gives three numbers only; the alpha left out becomes 1.
        EXPECT_EQ(text->GetColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_FLOAT_EQ(text->FontSize(), 64.0f);
        EXPECT_EQ(text->GetAlignment(), Text::Alignment::Right);
        EXPECT_TRUE(text->Bold());
        EXPECT_FLOAT_EQ(look.GetComponent<Button>()->FontSize(), 30.0f);
    }
    struct Case {
        const char* Component;
        const char* Field;
    };
    // An entry is wrong in a single field, so the name looked for in the message is that of the
    // value at fault. A font size of 0 is refused just like a negative one.
    const Case cases[] = {
        {R"({"type": "Graphic", "shape": "Star"})", "shape"},
        {R"({"type": "Graphic", "cornerRadius": -1})", "cornerRadius"},
        {R"({"type": "Graphic", "color": [1]})", "color"},
        {R"({"type": "Text", "fontSize": 0})", "fontSize"},
        {R"({"type": "Text", "alignment": "Justified"})", "alignment"},
        {R"({"type": "Button", "fontSize": -3})", "fontSize"},
        {R"({"type": "Canvas", "referenceResolution": [-1, 1920]})", "referenceResolution"},
    };
    for (const Case& c : cases) {
        Engine engine;
        // Wraps the entry in a one-object tree, so building it has no other component to stumble
        // over.
        const Json tree = Json::parse(std::string{R"({"name": "Bad", "components": [)"} + c.Component + "]}");
        try {
            SceneAssembler::BuildTree(engine.GetScene(), tree, "BadLook", nullptr);
            // Reached only if the bad value was accepted. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.Component;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string{e.what()}.find(c.Field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
