#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Utilities/ServiceLocator.h"
#include "WindowWorld.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ShapeRenderer.h"
#include "engine/presentation/SpriteRenderer.h"

using namespace engine;

namespace {

// Only x and y count, so the result is in pixels and a projected point's z has no part in it.
float ScreenDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The mean difference of the channels of two square patches of pictures, around two points.
float PatchDifference(const Image& a, Vector3 atA, const Image& b, Vector3 atB) {
    // Seven pixels to each side of the centre make a patch of 15 by 15, which is 225 compared
    // pairs.
    constexpr int HALF = 7;
    float sum = 0.0f;
    int count = 0;
    for (int dy = -HALF; dy <= HALF; ++dy)
        for (int dx = -HALF; dx <= HALF; ++dx) {
            const Pixel p = PixelAt(a, atA + Vector3{static_cast<float>(dx), static_cast<float>(dy), 0.0f});
            const Pixel q = PixelAt(b, atB + Vector3{static_cast<float>(dx), static_cast<float>(dy), 0.0f});
            // Absolute values keep a brighter and a darker pixel from cancelling out. A pair that
            // differs by 30, 0 and 0 adds 10; alpha is left out.
            sum += static_cast<float>(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0f;
            ++count;
        }
    return sum / static_cast<float>(count);
}

// The shipped game a second into its first level, with no wave to come: the test places its
// own enemies.
class Arena {
public:
    Arena() {
        world.StartLevel(1.0f);
        ServiceLocator::Resolve<EnemySpawner>()->Reset();
    }

    // An enemy of the kind standing at an offset from the player, with health for every shot.
    Enemy& Place(EnemyType type, Vector3 offset) {
        const Vector3 player = Player().Position();
        Enemy& enemy =
            *ServiceLocator::Resolve<Enemy::Pool>()->Spawn(type, Enemy::SpawnData{player + offset, player, 0.5f});
        HealthOf(enemy).Initialize(1000000);
        return enemy;
    }
    // Frames after which the enemies stand where they stood: neither their walks nor the
    // pushes of the player's hits move them.
    void Hold(std::initializer_list<Enemy*> enemies, float seconds) {
        std::vector<std::pair<Enemy*, Vector3>> places;
        for (Enemy* enemy : enemies) places.emplace_back(enemy, enemy->Position());
        const double end = world.Engine().GetClock().GameTime() + seconds - 1e-6;
        while (world.Engine().GetClock().GameTime() < end) {
            world.Tick();
            for (auto& [enemy, place] : places) enemy->SetPosition(place);
        }
    }
    static Health& HealthOf(const Enemy& enemy) {
        return *enemy.GetGameObject().GetComponentsInChildren<Health>().front();
    }
    static const ShapeRenderer& Body(const Enemy& enemy) { return *enemy.GetComponent<ShapeRenderer>(); }
    const PlayerSystem& Player() const { return *ServiceLocator::Resolve<PlayerSystem>(); }

    WindowWorld world{WorldData::Shipped};
};

TEST(SceneRenderer, TheGroundFillsTheLowerHalfOfTheFrame) {
    WindowWorld world;
    world.Load();
    world.Tick();
    const Image frame = world.Frame();
    const Color ground = world.Object("Environment/Ground").GetComponent<ShapeRenderer>()->GetColor();
    const Vector3 player = world.Object("Player").GetTransform().Position();
    int seen = 0;
    // The extremes start at the opposite ends, so the first accepted point replaces them, and with
    // no point at all the bounds at the end fail.
    float lowest = static_cast<float>(frame.Height);
    float leftmost = static_cast<float>(frame.Width);
    float rightmost = 0.0f;
    for (float x = -12.0f; x <= 12.0f; x += 1.0f)
        for (float z = -12.0f; z <= 12.0f; z += 1.0f) {
            const Vector3 point = player + Vector3{x, 0.0f, z};
            if (Math::Distance(point, player) < 2.5f) continue;  // the player and its bar stand there
            const Vector3 screen = world.ScreenPoint(point);
            // The picture's y counts from the bottom, so the lower half is below half the height.
            // Points elsewhere are skipped, not failed, which is why the accepted ones are
            // counted.
            if (!Inside(frame, screen) || screen.y >= 0.5f * static_cast<float>(frame.Height)) continue;
            EXPECT_TRUE(LooksLike(PixelAt(frame, screen), ground)) << "ground at " << x << ", " << z;
            ++seen;
            lowest = std::min(lowest, screen.y);
            leftmost = std::min(leftmost, screen.x);
            rightmost = std::max(rightmost, screen.x);
        }
    // Without a least count, a camera looking elsewhere would skip every point and the test would
    // pass.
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
    const auto centre = [](const Enemy* enemy) {
        return WindowWorld::ShapeCentre(*enemy->GetComponent<ShapeRenderer>());
    };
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
        for (const Enemy* other : enemies)
            crowded = crowded || (other != enemy && Math::Distance(at, other->GetTransform().Position()) < 2.5f);
        if (crowded) continue;
        EXPECT_TRUE(LooksLike(PixelAt(frame, world.ScreenPoint(centre(enemy))),
                              enemy->GetComponent<ShapeRenderer>()->GetColor()));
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
    const Vector3 corner{std::round((player.x + 4.0f) / tile) * tile, 0.0f,
                         std::round((player.z + 4.0f) / tile) * tile};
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
        return world.ScreenPoint(bar.TransformPoint(fillPlace.LocalPosition() +
                                                    Vector3{(fraction - fill.Pivot().x) * fill.Size().x, 0.0f, 0.0f}));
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

TEST(SceneRenderer, ADeadEnemysShapeLiesLowerThanALivingOnes) {
    Arena arena;
    // Beside the player, so that the dead one falls away from it across the screen.
    Enemy& living = arena.Place(EnemyType::Normal, {-5.0f, 0.0f, 1.0f});
    Enemy& dying = arena.Place(EnemyType::Normal, {5.0f, 0.0f, 1.0f});
    arena.Hold({&living, &dying}, 0.5f);  // both turn to face the player
    dying.TakeDamage(dying.Health(), Vectors::Zero, 10.0f);
    const auto* death = dying.GetComponent<Animator>()->CurrentStateInfo().State;
    ASSERT_EQ(death->Name, "Death");
    // The clip's end, once the blood of the death has gone, and long before the return.
    const float clip = dying.GetComponent<Animator>()->AnimationClips()[static_cast<std::size_t>(death->Clip)].Length;
    arena.Hold({&living}, std::max(clip, 1.0f) + 0.1f);
    ASSERT_TRUE(dying.GetGameObject().ActiveSelf());
    const Image frame = arena.world.Frame();

    const Vector3 livingCentre = WindowWorld::ShapeCentre(Arena::Body(living));
    const Vector3 deadCentre = WindowWorld::ShapeCentre(Arena::Body(dying));
    const float radius = Arena::Body(dying).Size().x / 2.0f;
    EXPECT_LT(deadCentre.y, radius + 0.01f);  // lying, on the ground or sunk into it
    EXPECT_GT(livingCentre.y, deadCentre.y + radius);
    const Color colour = Arena::Body(dying).GetColor();
    EXPECT_TRUE(LooksLike(PixelAt(frame, arena.world.ScreenPoint(livingCentre)), colour));
    // The top of the lying body still shows above the ground.
    EXPECT_GT(deadCentre.y + 0.9f * radius, 0.0f);
    EXPECT_TRUE(LooksLike(PixelAt(frame, arena.world.ScreenPoint(deadCentre + Vectors::Up * (0.9f * radius))), colour));
    // Where the head of either stands upright, only the living one shows.
    const float head = Arena::Body(dying).Size().y - radius;
    EXPECT_TRUE(LooksLike(PixelAt(frame, arena.world.ScreenPoint(living.Position() + Vectors::Up * head)), colour));
    EXPECT_FALSE(
        LooksLike(PixelAt(frame, arena.world.ScreenPoint(dying.Position() + Vectors::Up * head)), colour, 0.1f));
}

// Across the screen: far left and right, straight ahead, and nearer than the player.
TEST(SceneRenderer, AnElitesBarIsAWideShortRectangleJustAboveItsShapeAnywhereOnTheScreen) {
    const Vector3 offsets[] = {
        {-7.0f, 0.0f, 12.0f}, {7.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 6.0f}, {-4.5f, 0.0f, -4.0f}, {4.5f, 0.0f, -4.0f}};
    for (const Vector3 offset : offsets) {
        SCOPED_TRACE(::testing::Message() << "at " << offset.x << ", " << offset.z << " from the player");
        Arena arena;
        Enemy& elite = arena.Place(EnemyType::Elite, offset);
        elite.TakeDamage(1, Vectors::Zero, 10.0f);  // shows the bar
        arena.Hold({&elite}, 0.5f);
        const Image frame = arena.world.Frame();
        const auto project = [&](Vector3 world) { return arena.world.ScreenPoint(world); };

        const Transform& bar = *Arena::HealthOf(elite).GetTransform().GetChild(0);
        const Vector2 size = bar.GetComponent<SpriteRenderer>()->Size();
        const auto corner = [&](float x, float y) {
            return project(bar.TransformPoint({x * size.x / 2.0f, y * size.y / 2.0f, 0.0f}));
        };
        const float width = ScreenDistance(corner(-1.0f, 0.0f), corner(1.0f, 0.0f));
        const float height = ScreenDistance(corner(0.0f, -1.0f), corner(0.0f, 1.0f));
        ASSERT_TRUE(Inside(frame, corner(-1.0f, 1.0f)) && Inside(frame, corner(1.0f, -1.0f)));
        EXPECT_GT(width, 4.0f * height);
        EXPECT_GE(height, 6.0f);  // readable

        // The fill shows over the bar's length, and not beyond its edges above and below.
        const Transform& fillPlace = *bar.GetChild(0);
        const SpriteRenderer& fill = *fillPlace.GetComponent<SpriteRenderer>();
        const auto onFill = [&](float along, float across) {
            const Vector2 from = (Vector2{along, across} - fill.Pivot()) * fill.Size();
            return project(fillPlace.TransformPoint({from, 0.0f}));
        };
        int shown = 0;
        int checked = 0;
        for (float along = 0.1f; along < 0.95f; along += 0.1f)
            for (float across : {0.25f, 0.5f, 0.75f}) {
                shown += IsColour(PixelAt(frame, onFill(along, across)), fill.GetColor()) ? 1 : 0;
                ++checked;
            }
        EXPECT_GE(shown, checked * 9 / 10);
        const Vector3 up = corner(0.0f, 1.0f) - corner(0.0f, 0.0f);
        const Vector3 away = up * (4.0f / Math::Magnitude(up));
        EXPECT_FALSE(IsColour(PixelAt(frame, corner(0.0f, 1.0f) + away), fill.GetColor(), 0.15f));
        EXPECT_FALSE(IsColour(PixelAt(frame, corner(0.0f, -1.0f) - away), fill.GetColor(), 0.15f));

        // Up the screen from the middle of its head, the shape ends just below the bar.
        const ShapeRenderer& body = Arena::Body(elite);
        const Vector3 head = elite.Position() + Vectors::Up * (body.Size().y - body.Size().x / 2.0f);
        Vector3 top = project(head);
        while (LooksLike(PixelAt(frame, top), body.GetColor()) && top.y < static_cast<float>(frame.Height) - 1.0f)
            top.y += 1.0f;
        const Vector3 bottom = corner(0.0f, -1.0f);
        EXPECT_GT(bottom.y, top.y);
        EXPECT_LT(bottom.y - top.y, 20.0f);
    }
}

// The barrel points where the player faces, seen from the game's camera: away from it, across
// and towards it.
TEST(SceneRenderer, ThePlayersBarrelShowsWhichWayItFaces) {
    WindowWorld world;
    world.Load();
    world.Tick();
    Transform& player = world.Object("Player").GetTransform();
    const ShapeRenderer& barrel = *world.Object("Player/Weapon").GetComponent<ShapeRenderer>();
    for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(heading);
        player.SetRotation(Math::Euler(0.0f, heading, 0.0f));
        world.Tick();  // the health bar turns back to the camera
        const Image frame = world.Frame();
        const Vector3 tip =
            world.ScreenPoint(Vector3{barrel.Placement() * glm::vec4{0.0f, 0.0f, 0.45f * barrel.Size().z, 1.0f}});
        EXPECT_TRUE(LooksLike(PixelAt(frame, tip), barrel.GetColor()));
        const Vector3 feet = world.ScreenPoint(player.Position());
        const Vector3 ahead = world.ScreenPoint(player.Position() + player.Forward());
        const Vector3 facing = Math::Normalize(Vector3{ahead.x - feet.x, ahead.y - feet.y, 0.0f});
        const Vector3 body = world.ScreenPoint(WindowWorld::ShapeCentre(*player.GetComponent<ShapeRenderer>()));
        const Vector3 pointing = Math::Normalize(Vector3{tip.x - body.x, tip.y - body.y, 0.0f});
        // Away from the camera the barrel shows above the head, up the screen as the facing is.
        EXPECT_GT(Math::Dot(facing, pointing), 0.9f);
    }
}

}  // namespace
