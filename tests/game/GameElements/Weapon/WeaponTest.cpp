/*
 * Checks what one call of the weapon's Shoot puts into the world: how many bullets, from which
 * pool, in what order, and where they start and point. Each test builds its own CombatScene,
 * fires, and reads the result from the children of the pool's container object through
 * ActiveBullets. The expected directions come from FanDirection in the barrel's axes, so a test
 * that turns the player rotates them itself. The last test follows bullets past the end of a level
 * and back out of the pool.
 */
#include "GameElements/Weapon/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "Utilities/Events.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/GameElements/Weapon/CombatScene.h"

namespace {

using engine::Vector3;

// Compares each axis on its own, so a failure shows which component is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The direction of a bullet fired at `degrees` from the barrel's forward axis, in the barrel's
// axes: positive angles turn towards the barrel's negative x axis.
Vector3 FanDirection(float degrees) {
    // At 0 degrees the result is (0, 0, 1), straight ahead; at 90 it is (-1, 0, 0); at 7.5 it is
    // about (-0.131, 0, 0.991).
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {-std::sin(radians), 0.0f, std::cos(radians)};
}

// The bullets the pool has handed out under one key, in the order it handed them out: the pool
// gives its idle instances last in first out, so while it has not grown, later children go first.
std::vector<Bullet*> ActiveBullets(CombatScene& scene, BulletType type) {
    engine::GameObject* container = scene.Engine().GetScene().Find(
        type == BulletType::Default ? "Pool_Bullet_Default" : "Pool_Bullet_Shotgun");
    std::vector<Bullet*> found;
    // Walks the children from last to first to match the hand-out order: with idle children A, B,
    // C the pool gives C and then B, and this walk lists C, B. Inactive instances are idle ones
    // and are skipped.
    for (auto it = container->GetTransform().Children().rbegin(); it != container->GetTransform().Children().rend();
         ++it) {
        engine::GameObject& object = (*it)->GetGameObject();
        if (object.ActiveSelf()) found.push_back(object.GetComponent<Bullet>());
    }
    return found;
}

struct FanCase {
    const char* Name;
    int BulletNumber;
    BulletType Type;
    std::vector<float> Angles;  // in spawn order; none for no bullet
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const FanCase& fanCase, std::ostream* os) { *os << fanCase.Name; }

class WeaponShot : public ::testing::TestWithParam<FanCase> {};

}  // namespace

TEST_P(WeaponShot, SpawnsTheBulletsOfTheShotThenPlaysTheMuzzleAndTheSoundOnce) {
    const FanCase& fanCase = GetParam();
    CombatScene scene;

    // No frame runs after the shot, so the bullets are still exactly at the barrel when their
    // positions are compared.
    scene.Gun->Shoot(25, 10.0f, fanCase.BulletNumber);

    const BulletType otherType = fanCase.Type == BulletType::Default ? BulletType::Shotgun : BulletType::Default;
    EXPECT_TRUE(ActiveBullets(scene, otherType).empty());
    const std::vector<Bullet*> bullets = ActiveBullets(scene, fanCase.Type);
    ASSERT_EQ(bullets.size(), fanCase.Angles.size());
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "bullet " << i);
        EXPECT_EQ(bullets[i]->Type, fanCase.Type);
        ExpectNear(bullets[i]->GetTransform().Position(), scene.Barrel->Position());
        ExpectNear(bullets[i]->GetTransform().Forward(), FanDirection(fanCase.Angles[i]));
    }
    // Holds for the cases with zero or negative bullets too: the shot still plays its effect and
    // sound once.
    EXPECT_EQ(scene.Muzzle->PlayCount(), 1);
    EXPECT_EQ(scene.ShootSound->PlayCount(), 1);
}

// Neighbouring bullets are 15 degrees apart and the fan is centred on the barrel, so bullet i of n
// points at (i - (n - 1) / 2) * 15. For n = 2 that gives -7.5 and 7.5; for n = 5 it runs from -30
// to 30. A single bullet comes from the default pool, several from the shotgun pool.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponShot,
    ::testing::Values(FanCase{"OneBulletStraightAlongTheBarrel", 1, BulletType::Default, {0.0f}},
                      FanCase{"TwoBulletsEitherSideOfTheBarrel", 2, BulletType::Shotgun, {-7.5f, 7.5f}},
                      FanCase{"ThreeBulletsFromThePositiveXSideFirst", 3, BulletType::Shotgun, {-15.0f, 0.0f, 15.0f}},
                      FanCase{"FiveBullets", 5, BulletType::Shotgun, {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f}},
                      FanCase{"ZeroBulletsFireNone", 0, BulletType::Default, {}},
                      FanCase{"ANegativeNumberFiresNone", -2, BulletType::Default, {}}),
    [](const ::testing::TestParamInfo<FanCase>& info) { return std::string{info.param.Name}; });

TEST(Weapon, TheBarrelsRotationTurnsTheFanIntoTheWorldAndItsScaleDoesNot) {
    CombatScene scene;
    // With a step of 40 degrees, two bullets point at -20 and 20.
    scene.WeaponSettingsAsset.ShotgunAngleOffsetPerBullet = 40.0f;
    scene.Gun->GetTransform().SetLocalScale(Vector3{3.0f});
    const engine::Quaternion yaw = engine::Math::Euler(0.0f, 90.0f, 0.0f);
    scene.Player->SetRotation(yaw);

    scene.Gun->Shoot(10, 4.0f, 2);

    const std::vector<Bullet*> bullets = ActiveBullets(scene, BulletType::Shotgun);
    ASSERT_EQ(bullets.size(), 2u);
    ExpectNear(bullets[0]->GetTransform().Forward(), yaw * FanDirection(-20.0f));
    ExpectNear(bullets[1]->GetTransform().Forward(), yaw * FanDirection(20.0f));
    // The scale does move the barrel, whose 0.5 offset from the weapon becomes 1.5, so the
    // position is compared with where the barrel is now.
    ExpectNear(bullets[0]->GetTransform().Position(), scene.Barrel->Position());
}

TEST(Weapon, TheLevelEndReturnsEveryBulletInFlightAndTheirTimersChangeNothingLater) {
    CombatScene scene;
    scene.StartLevel();
    // The enemy's centre is 3.5 units from the barrel and its collider has a radius of 0.5, hence
    // 3. Five frames at speed 10 cover about 0.83 units, so no bullet has arrived when the level
    // ends.
    Enemy& enemy = scene.SpawnEnemy({0.0f, 0.0f, 4.5f});  // 3 units ahead of the barrel
    scene.Gun->Shoot(25, 10.0f, 1);
    scene.Gun->Shoot(25, 10.0f, 3);
    scene.Tick(5);

    scene.EndLevel();

    EXPECT_TRUE(ActiveBullets(scene, BulletType::Default).empty());
    EXPECT_TRUE(ActiveBullets(scene, BulletType::Shotgun).empty());
    // One second at speed 10 would be 10 units, more than enough to reach the enemy if a bullet
    // were still flying.
    scene.RunFor(1.0f);
    EXPECT_EQ(enemy.Health(), CombatScene::ENEMY_MAX_HEALTH);
    // Late timers found their bullets idle: each instance is handed out once again, none twice.
    scene.Gun->Shoot(25, 10.0f, 3);
    const std::vector<Bullet*> again = ActiveBullets(scene, BulletType::Shotgun);
    // An instance handed out twice would appear once among the container's children, and the count
    // would be 2.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_NE(again[0], again[1]);
    EXPECT_NE(again[1], again[2]);
    EXPECT_NE(again[0], again[2]);
    EXPECT_TRUE(scene.Log.Lines(engine::LogLevel::Error).empty());
}
