#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/PresentationComponents.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

TEST(Canvas, OverlayCoversTheScreenInCanvasUnits) {
    RegisterEngineComponents();
    RegisterInputComponents();
    const Json tree = Json::parse(R"({"name": "Canvas", "position": [7, 7, 7], "components": [
        {"type": "Canvas", "scaleFactor": 2, "pixelSize": [1200, 800]}, {"type": "RectTransform"}],
        "children": [{"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -20]}]}]})");
    Engine engine;
    GameObject& root = SceneAssembler::BuildTree(engine.GetScene(), tree, "CanvasScene", nullptr);
    engine.GetScene().Load();
    auto* canvas = root.GetComponent<Canvas>();
    auto* rect = root.GetComponent<RectTransform>();
    EXPECT_EQ(rect->Size(), Vector2(600, 400));
    EXPECT_EQ(root.GetTransform().Position(), Vector3(600, 400, 0)) << "the rectangle's centre on the screen's";
    // The corner element is placed against the laid-out canvas, though it was read before.
    const Vector3 corner = engine.GetScene().Find("Corner")->GetTransform().Position();
    EXPECT_EQ(corner, Vector3(1200 - 20, 800 - 40, 0));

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
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 50, "screenWidth": 640, "screenHeight": 480}]},
        {"name": "Canvas", "position": [1, 2, 30], "components": [
            {"type": "Canvas", "worldCamera": "Camera", "scaleFactor": 3}, {"type": "RectTransform"}]}]})");
    Engine engine;
    SceneAssembler::BuildTree(engine.GetScene(), tree, "CameraScene", nullptr);
    engine.GetScene().Load();
    auto* canvas = engine.GetScene().Find("Canvas")->GetComponent<Canvas>();
    ASSERT_NE(canvas->WorldCamera(), nullptr);
    EXPECT_EQ(canvas->WorldCamera()->PixelWidth(), 640);
    EXPECT_EQ(canvas->GetTransform().Position(), Vector3(1, 2, 30));
    EXPECT_EQ(canvas->GetTransform().LossyScale(), Vector3(1));
}

}  // namespace
