#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/ServiceLocator.h"
#include "WindowWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/presentation/SpriteRenderer.h"

using namespace engine;

namespace {

float ScreenDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The mean difference of the channels of two square patches of pictures, around two points.
float PatchDifference(const Image& a, Vector3 atA, const Image& b, Vector3 atB) {
    constexpr int HALF = 7;
    float sum = 0.0f;
    int count = 0;
    for (int dy = -HALF; dy <= HALF; ++dy)
        for (int dx = -HALF; dx <= HALF; ++dx) {
            const Pixel p = PixelAt(a, atA + Vector3{static_cast<float>(dx), static_cast<float>(dy), 0.0f});
            const Pixel q = PixelAt(b, atB + Vector3{static_cast<float>(dx), static_cast<float>(dy), 0.0f});
            sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0f;
            ++count;
        }
    return sum / static_cast<float>(count);
}

TEST(SceneRenderer, TheGroundFillsTheLowerHalfOfTheFrame) {
    WindowWorld world;
    world.Load();
    world.Tick();
    const Image frame = world.Frame();
    const Color ground = world.Object("Environment/Ground").GetComponent<ShapeRenderer>()->GetColor();
    const Vector3 player = world.Object("Player").GetTransform().Position();
    int seen = 0;
    float lowest = static_cast<float>(frame.Height);
    float leftmost = static_cast<float>(frame.Width);
    float rightmost = 0.0f;
    for (float x = -12.0f; x <= 12.0f; x += 1.0f)
        for (float z = -12.0f; z <= 12.0f; z += 1.0f) {
            const Vector3 point = player + Vector3{x, 0.0f, z};
            if (Math::Distance(point, player) < 2.5f) continue;  // the player and its bar stand there
            const Vector3 screen = world.ScreenPoint(point);
            if (!Inside(frame, screen) || screen.y >= 0.5f * static_cast<float>(frame.Height)) continue;
            EXPECT_TRUE(LooksLike(PixelAt(frame, screen), ground)) << "ground at " << x << ", " << z;
            ++seen;
            lowest = std::min(lowest, screen.y);
            leftmost = std::min(leftmost, screen.x);
            rightmost = std::max(rightmost, screen.x);
        }
    EXPECT_GT(seen, 50);
    // What was looked at spans the lower half from side to side and down to the bottom.
    EXPECT_LT(lowest, 0.1f * static_cast<float>(frame.Height));
    EXPECT_LT(leftmost, 0.1f * static_cast<float>(frame.Width));
    EXPECT_GT(rightmost, 0.9f * static_cast<float>(frame.Width));
}

TEST(SceneRenderer, ThePlayerShowsWhereTheMainCameraProjectsIt) {
    WindowWorld world;
    world.Load();
    world.Tick();
    const Image frame = world.Frame();
    const ShapeRenderer& body = *world.Object("Player").GetComponent<ShapeRenderer>();
    const Vector3 screen = world.ScreenPoint(WindowWorld::ShapeCentre(body));
    ASSERT_TRUE(Inside(frame, screen));
    EXPECT_TRUE(LooksLike(PixelAt(frame, screen), body.GetColor()));
}

TEST(SceneRenderer, EnemiesShowWhereTheyAreProjected) {
    WindowWorld world;
    world.StartLevel(0.1f);
    // The wave may start beyond the mesh's reach, far out of sight: one more enemy stands in view.
    const Vector3 start = ServiceLocator::Resolve<PlayerSystem>()->Position();
    ServiceLocator::Resolve<Enemy::Pool>()->Spawn(EnemyType::Normal,
                                                  Enemy::SpawnData{start + Vector3{0.0f, 0.0f, 6.0f}, start, 0.5f});
    const Image first = world.Frame();
    const auto centre = [](const Enemy* enemy) { return WindowWorld::ShapeCentre(*enemy->GetComponent<ShapeRenderer>()); };
    const auto onScreen = [&](const Enemy* enemy) { return Inside(first, world.ScreenPoint(centre(enemy)), 30.0f); };
    ASSERT_TRUE(world.RunUntil(
        [&] {
            for (const Enemy* enemy : world.Scene().FindObjectsOfType<Enemy>())
                if (onScreen(enemy)) return true;
            return false;
        },
        20.0f))
        << "no enemy came into view";
    const Image frame = world.Frame();
    const Vector3 player = world.Object("Player").GetTransform().Position();
    const auto enemies = world.Scene().FindObjectsOfType<Enemy>();
    int checked = 0;
    for (const Enemy* enemy : enemies) {
        if (!onScreen(enemy)) continue;
        // One standing close in front could hide it.
        const Vector3 at = enemy->GetTransform().Position();
        bool crowded = Math::Distance(at, player) < 2.5f;
        for (const Enemy* other : enemies) crowded = crowded || (other != enemy && Math::Distance(at, other->GetTransform().Position()) < 2.5f);
        if (crowded) continue;
        EXPECT_TRUE(LooksLike(PixelAt(frame, world.ScreenPoint(centre(enemy))), enemy->GetComponent<ShapeRenderer>()->GetColor()));
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(SceneRenderer, AHitsShakeMovesThePicture) {
    WindowWorld world;
    world.StartLevel(0.5f);
    const Vector3 player = world.Object("Player").GetTransform().Position();
    // A corner of the ground's checker beside the player, where nothing stands yet.
    const float tile = world.Object("Environment/Ground").GetComponent<ShapeRenderer>()->Tile();
    ASSERT_GT(tile, 0.0f);
    const Vector3 corner{std::round((player.x + 4.0f) / tile) * tile, 0.0f, std::round((player.z + 4.0f) / tile) * tile};
    const Image before = world.Frame();
    const Vector3 rest = world.ScreenPoint(corner);
    ASSERT_TRUE(Inside(before, rest, 20.0f));

    world.Tick();
    const Image still = world.Frame();
    EXPECT_EQ(world.ScreenPoint(corner), rest);
    EXPECT_LT(PatchDifference(before, rest, still, rest), 1.0f);

    world.Object("Player").GetComponent<PlayerSystem>()->TakeDamage(1, Vectors::Forward);
    // The frame of the shake that moves the corner furthest.
    Vector3 shaken = rest;
    Image during;
    for (int i = 0; i < 15; ++i) {
        world.Tick();
        if (ScreenDistance(world.ScreenPoint(corner), rest) <= ScreenDistance(shaken, rest)) continue;
        shaken = world.ScreenPoint(corner);
        during = world.Frame();
    }
    ASSERT_GT(ScreenDistance(shaken, rest), 4.0f) << "the camera did not shake";
    // The checker moved on the screen as the camera's projection says, and left its place.
    EXPECT_LT(PatchDifference(before, rest, during, shaken), 3.0f);
    EXPECT_GT(PatchDifference(before, rest, during, rest), 6.0f);
}

TEST(SceneRenderer, AHealthBarsFillShrinksAfterAHit) {
    WindowWorld world;
    world.StartLevel(0.5f);
    const Health& health = *world.Object("Player/HealthHolder").GetComponent<Health>();
    const Transform& bar = world.Object("Player/HealthHolder/Bar").GetTransform();
    const Transform& fillPlace = world.Object("Player/HealthHolder/Bar/Fill").GetTransform();
    const SpriteRenderer& fill = *fillPlace.GetComponent<SpriteRenderer>();
    // A point on the middle line of the full fill, a fraction of its length from its left end.
    const auto along = [&](float fraction) {
        return world.ScreenPoint(bar.TransformPoint(fillPlace.LocalPosition() + Vector3{(fraction - fill.Pivot().x) * fill.Size().x, 0.0f, 0.0f}));
    };
    const Image full = world.Frame();
    const Color fullColour = fill.GetColor();
    for (float fraction : {0.2f, 0.8f}) EXPECT_TRUE(IsColour(PixelAt(full, along(fraction)), fullColour)) << fraction;

    world.Object("Player").GetComponent<PlayerSystem>()->TakeDamage(health.MaxHealth() * 4 / 10, Vectors::Forward);
    world.RunFor(0.6f);  // the shake and the blood are over
    const Image hurt = world.Frame();
    ASSERT_NE(fill.GetColor(), fullColour);
    // Six tenths are left, from the pivot's end.
    const float kept = fill.Pivot().x > 0.5f ? 0.8f : 0.2f;
    const float lost = 1.0f - kept;
    EXPECT_TRUE(IsColour(PixelAt(hurt, along(kept)), fill.GetColor()));
    EXPECT_FALSE(IsColour(PixelAt(hurt, along(lost)), fill.GetColor(), 0.15f));
    EXPECT_FALSE(IsColour(PixelAt(hurt, along(lost)), fullColour, 0.15f));
}

}  // namespace
