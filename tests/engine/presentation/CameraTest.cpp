/*
 * Checks which camera is chosen as the main one and how world points map to screen pixels. Each
 * test builds its own engine. The selection test must load the scene, since cameras count only
 * once enabled, while the projection test reads an unloaded camera whose transform, field of view
 * and screen size it has set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/presentation/Camera.h"

using namespace engine;

namespace {

Camera& AddCamera(Scene& scene, const char* name) { return scene.CreateGameObject(name).AddComponent<Camera>(); }

TEST(Camera, MainIsTheFirstEnabledCameraMarkedMain) {
    Engine engine;
    Scene& scene = engine.GetScene();
    // Created first but unmarked, so a lookup that took creation order alone would wrongly return
    // this one.
    Camera& side = AddCamera(scene, "Side");
    side.SetMain(false);
    Camera& first = AddCamera(scene, "First");
    Camera& second = AddCamera(scene, "Second");
    EXPECT_EQ(Camera::Main(), nullptr);  // nothing is enabled before the scene loads
    scene.Load();
    EXPECT_EQ(Camera::Main(), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &first);
    scene.Destroy(first.GetGameObject());
    engine.Tick(0.1f);
    // No candidate is left: first is destroyed, second is still disabled and side is not marked
    // main.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, WorldToScreenPointMapsTheFrustumOntoThePixels) {
    Engine engine;
    Camera& camera = AddCamera(engine.GetScene(), "Main");
    camera.SetFieldOfView(90.0f);
    camera.SetScreenSize(200, 100);
    camera.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
    // Screen holds pixels counted from the bottom left in x and y, and the depth in front of the
    // camera in z.
    struct Case {
        Vector3 World;
        Vector3 Screen;
    };
    // At 10 units depth the view is 20 units high and 40 wide.
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, {100.0f, 50.0f, 10.0f}},
        {{0.0f, 11.0f, 0.0f}, {100.0f, 100.0f, 10.0f}},
        {{-20.0f, -9.0f, 0.0f}, {0.0f, 0.0f, 10.0f}},
        {{10.0f, 1.0f, 0.0f}, {150.0f, 50.0f, 10.0f}},
        {{0.0f, 1.0f, -15.0f}, {100.0f, 50.0f, -5.0f}},
    };
    // Fourth case: the depth is 0 - (-10) = 10, the half width 10 * tan(45 degrees) * 200 / 100 =
    // 20, so x = 10 lies halfway to the right edge, at 100 + 0.5 * 100 = 150. The last case is
    // behind the camera and keeps its negative depth of -5.
    for (const Case& c : cases) {
        const Vector3 screen = camera.WorldToScreenPoint(c.World);
        EXPECT_NEAR(screen.x, c.Screen.x, 1e-3f) << c.World.x << "," << c.World.y << "," << c.World.z;
        EXPECT_NEAR(screen.y, c.Screen.y, 1e-3f) << c.World.x << "," << c.World.y << "," << c.World.z;
        EXPECT_NEAR(screen.z, c.Screen.z, 1e-3f) << c.World.x << "," << c.World.y << "," << c.World.z;
    }
    // Turned to face +x, a point ahead lands in the middle.
    camera.GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    const Vector3 ahead = camera.WorldToScreenPoint({7.0f, 1.0f, -10.0f});
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 7.0f, 1e-3f);
    // A point in the camera's own plane stays finite.
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint({0.0f, 2.0f, -10.0f}).y));
}

}  // namespace
