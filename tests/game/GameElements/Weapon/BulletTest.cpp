/*
 * Fires bullets in a small combat scene and steps it frame by frame to check when they land, whom
 * they hurt and what they leave behind. A shot settles its victim and the distance at once; the
 * bullet then flies until the frame that covers this distance, or until the pool's timer of 0.5 s
 * takes it back. TIMER_FRAME puts 30 frames into that half second, so hits and returns can be
 * pinned to exact frames. Live bullets and blood effects are found through the pool containers at
 * the root of the scene.
 */
#include "GameElements/Weapon/Bullet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Utilities/Events.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/TrailRenderer.h"
#include "game/GameElements/Weapon/CombatScene.h"

namespace {

using engine::Vector3;

// Turns a distance to the enemy's surface into one to its centre: a surface 3 units away means a
// centre at 3.5.
constexpr float ENEMY_RADIUS = 0.5f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The active instances under the pool container whose name ends with `key`.
std::vector<engine::Transform*> ActiveInPool(CombatScene& scene, const std::string& key) {
    // The container must start with "Pool_" and end with the key after an underscore, so
    // "Pool_X_Blood_Enemy" matches "Blood_Enemy" but "Pool_XBlood_Enemy" does not. Matches from
    // several containers are gathered in one list.
    std::vector<engine::Transform*> found;
    for (engine::GameObject* root : scene.Engine().GetScene().RootObjects()) {
        const std::string& name = root->Name();
        if (name.rfind("Pool_", 0) != 0 || !name.ends_with("_" + key)) continue;
        for (engine::Transform* child : root->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf()) found.push_back(child);
    }
    return found;
}

// Gives null when no bullet or more than one is flying, so callers assert on it before use. A
// single shot comes from the "Default" pool, the fan of three from "Shotgun".
Bullet* TheActiveBullet(CombatScene& scene) {
    const std::vector<engine::Transform*> bullets = ActiveInPool(scene, "Default");
    return bullets.size() == 1 ? bullets.front()->GetGameObject().GetComponent<Bullet>() : nullptr;
}

// An enemy whose near surface lies `distance` units ahead of the barrel, on its line.
Enemy& EnemyAhead(CombatScene& scene, float distance, int health = CombatScene::ENEMY_MAX_HEALTH) {
    // SpawnEnemy takes an offset from the player, hence the subtraction. The distance is added
    // along +z, so this helper fits only while the barrel points that way.
    const Vector3 barrel = scene.Barrel->Position() - CombatScene::PLAYER_POSITION;
    return scene.SpawnEnemy(barrel + Vector3{0.0f, 0.0f, distance + ENEMY_RADIUS}, health);
}

struct DeathCounter {
    int Count = 0;
    void OnEnemyDead(Enemy*) { ++Count; }
};

struct ReachCase {
    const char* Name;
    float Distance;  // from the barrel to the enemy's surface
    float Speed;
    // Distance over speed, in frames of 1/60 s: 3 / 10 = 0.3 s is frame 18, and 7 / 20 = 0.35 s is
    // frame 21. At speed 10, 7 units would take 0.7 s, longer than the timer allows, so the value
    // is 0.
    int HitFrame;  // the frame whose update lands the hit; 0 for none
};

// Lets a failing case be printed by its name instead of its raw bytes.
void PrintTo(const ReachCase& reachCase, std::ostream* os) { *os << reachCase.Name; }

class BulletReach : public ::testing::TestWithParam<ReachCase> {};

// The pool's timer of 0.5 s returns a bullet that has not hit in the frame where 0.5 s have passed.
constexpr int TIMER_FRAME = 30;

}  // namespace

TEST_P(BulletReach, HitsOnlyAVictimItReachesWithinItsFlight) {
    const ReachCase& reachCase = GetParam();
    CombatScene scene;
    Enemy& enemy = EnemyAhead(scene, reachCase.Distance);
    const Vector3 barrel = scene.Barrel->Position();

    scene.Gun->Shoot(25, reachCase.Speed, 1);
    Bullet* bullet = TheActiveBullet(scene);
    ASSERT_NE(bullet, nullptr);

    // The last frame in which the bullet is still in the air: 17 for a hit in frame 18, and 29
    // when the timer ends the flight. At speed 10, 17 frames put it 2.83 units from the barrel.
    const int lastFlyingFrame = (reachCase.HitFrame ? reachCase.HitFrame : TIMER_FRAME) - 1;
    scene.Tick(lastFlyingFrame);
    EXPECT_EQ(enemy.Health(), CombatScene::ENEMY_MAX_HEALTH);
    EXPECT_TRUE(bullet->GetGameObject().ActiveSelf());
    ExpectNear(bullet->GetTransform().Position(),
               barrel + Vector3{0.0f, 0.0f, reachCase.Speed * static_cast<float>(lastFlyingFrame) * CombatScene::DT});

    // The deciding frame. The bullet goes inactive whether it hits or times out, so health and
    // blood are what tell the two apart.
    scene.Tick();
    EXPECT_FALSE(bullet->GetGameObject().ActiveSelf());
    EXPECT_EQ(enemy.Health(), reachCase.HitFrame ? CombatScene::ENEMY_MAX_HEALTH - 25 : CombatScene::ENEMY_MAX_HEALTH);
    EXPECT_EQ(ActiveInPool(scene, "Blood_Enemy").size(), reachCase.HitFrame ? 1u : 0u);

    // Reaches 1.5 s or less after the shot, enough for a wrongly kept hit to show: 7 units at
    // speed 10 would land at 0.7 s, and 10.5 units at 1.05 s.
    scene.RunFor(1.0f);
    EXPECT_EQ(enemy.Health(), reachCase.HitFrame ? CombatScene::ENEMY_MAX_HEALTH - 25 : CombatScene::ENEMY_MAX_HEALTH);
    EXPECT_TRUE(scene.Log.Lines(engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletReach,
                         ::testing::Values(ReachCase{"ThreeUnitsAtSpeedTenLandsAfterThreeTenths", 3.0f, 10.0f, 18},
                                           ReachCase{"SevenUnitsAtSpeedTwentyLandsAfterSevenTwentieths", 7.0f, 20.0f,
                                                     21},
                                           ReachCase{"SevenUnitsAtSpeedTenIsFoundButNeverReached", 7.0f, 10.0f, 0},
                                           ReachCase{"BeyondTheRayIsNotFound", 10.5f, 10.0f, 0},
                                           ReachCase{"SpeedZeroStaysAtTheBarrel", 3.0f, 0.0f, 0}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string{info.param.Name}; });

TEST(Bullet, AHitLeavesBloodWhereTheBulletIsAndCancelsTheTimerOfItsFlight) {
    CombatScene scene;
    EnemyAhead(scene, 3.0f);
    scene.Gun->Shoot(25, 10.0f, 1);
    Bullet* bullet = TheActiveBullet(scene);
    ASSERT_NE(bullet, nullptr);
    scene.Tick(18);

    const std::vector<engine::Transform*> blood = ActiveInPool(scene, "Blood_Enemy");
    ASSERT_EQ(blood.size(), 1u);
    // The blood belongs at the surface, 3 units out, not at the enemy's centre at 3.5.
    ExpectNear(blood[0]->Position(), scene.Barrel->Position() + Vector3{0.0f, 0.0f, 3.0f});
    EXPECT_NEAR(engine::Math::Angle(blood[0]->Rotation(), bullet->GetTransform().Rotation()), 0.0f, 1e-3f);
    const Vector3 scale = blood[0]->LocalScale();
    EXPECT_GE(scale.x, 0.6f);
    EXPECT_LE(scale.x, 1.0f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, scale.x);

    // The next shot reuses the returned bullet; the cancelled timer of the first flight, due
    // at 0.5 s, must not take it back.
    scene.Tick(3);
    // Fired at frame 21, after the hit in frame 18 gave the bullet back and before the first
    // flight's timer would have run out at frame 30.
    scene.Gun->Shoot(25, 10.0f, 1);
    EXPECT_EQ(TheActiveBullet(scene), bullet);
    // Now frame 31, just past that old timer, while the second flight is only 10 frames old and
    // 1.67 units long.
    scene.Tick(10);
    EXPECT_TRUE(bullet->GetGameObject().ActiveSelf());
    // The blood effect goes back after 0.4 s.
    scene.Tick(14);
    // Frame 45; the blood from frame 18 was due back 24 frames later, at frame 42.
    EXPECT_FALSE(blood[0]->GetGameObject().ActiveSelf());
}

// The trail and the glow are found on the instance the pool made inactive.
TEST(Bullet, EveryFlightStartsWithAClearedTrailAndPlaysItsGlow) {
    CombatScene scene;
    scene.Gun->Shoot(25, 10.0f, 1);
    Bullet* bullet = TheActiveBullet(scene);
    ASSERT_NE(bullet, nullptr);
    auto* trail = bullet->GetGameObject().GetComponent<engine::TrailRenderer>();
    auto* glow = bullet->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->PlayCount(), 1);
    // Kept as a baseline because creation may clear the trail more than once; what counts is that
    // the return adds exactly one.
    const int clearedAtCreation = trail->ClearCount();
    EXPECT_GE(clearedAtCreation, 1);
    scene.Tick(10);
    EXPECT_FALSE(trail->Points().empty());

    // Frame 35 of a flight with no enemy in the scene, so the timer alone can have ended it.
    scene.Tick(25);  // the timer returns it
    ASSERT_FALSE(bullet->GetGameObject().ActiveSelf());
    EXPECT_EQ(trail->ClearCount(), clearedAtCreation + 1);
    EXPECT_TRUE(trail->Points().empty());

    scene.Gun->Shoot(25, 10.0f, 1);
    ASSERT_EQ(TheActiveBullet(scene), bullet);
    EXPECT_EQ(glow->PlayCount(), 2);
    scene.Tick();
    // The new trail starts at the barrel, not where the last flight ended.
    ASSERT_FALSE(trail->Points().empty());
    // One tick at speed 10 covers 0.17 units, well within the limit, while the last flight ended
    // about 5 units away.
    EXPECT_LT(engine::Math::Distance(trail->Points().front().Position, scene.Barrel->Position()), 0.5f);
}

TEST(Bullet, TheHitPushesTheVictimAlongTheFlightAtTheBulletsSpeed) {
    CombatScene scene;
    scene.EnemySettingsAsset.BaseImpulseDistance = 1.0f;
    scene.Player->SetRotation(engine::Math::Euler(0.0f, 90.0f, 0.0f));  // the barrel points along +x
    // Read after the turn, and laid out along +x by hand because EnemyAhead places its enemy along
    // +z.
    const Vector3 start = scene.Barrel->Position() + Vector3{3.0f + ENEMY_RADIUS, 0.0f, 0.0f};
    Enemy& enemy = scene.SpawnEnemy(start - CombatScene::PLAYER_POSITION);

    scene.Gun->Shoot(25, 10.0f, 1);
    scene.Tick(18);
    ASSERT_EQ(enemy.Health(), CombatScene::ENEMY_MAX_HEALTH - 25);

    // Distance 1 over 1 / (10 / 30) = 3 s: well short of the end after one second, there after three.
    scene.RunFor(1.0f);
    // Being within 0.05 of the end would mean the push had finished too soon. By the same formula
    // a bullet of speed 30 would need just one second.
    EXPECT_GT(engine::Math::Distance(enemy.Position(), start + Vector3{1.0f, 0.0f, 0.0f}), 0.05f);
    scene.RunFor(2.0f + CombatScene::DT);
    ExpectNear(enemy.Position(), start + Vector3{1.0f, 0.0f, 0.0f});
}

TEST(Bullet, TheVictimIsFixedAtTheShotWhereverItMovesAndNoOtherIsHit) {
    CombatScene scene;
    Enemy& victim = EnemyAhead(scene, 3.0f);
    Enemy& bystander = scene.SpawnEnemy({3.0f, 0.0f, 3.0f});
    scene.Gun->Shoot(25, 10.0f, 1);

    // Both move after the shot: the victim steps 5 units out of the line, and the bystander takes
    // a place on it, where the bullet passes its centre in frame 9.
    victim.SetPosition(victim.Position() + Vector3{5.0f, 0.0f, 0.0f});
    bystander.SetPosition(scene.Barrel->Position() + Vector3{0.0f, 0.0f, 1.5f});
    scene.Tick(17);
    EXPECT_EQ(victim.Health(), CombatScene::ENEMY_MAX_HEALTH);
    scene.Tick();

    EXPECT_EQ(victim.Health(), CombatScene::ENEMY_MAX_HEALTH - 25);
    EXPECT_EQ(bystander.Health(), CombatScene::ENEMY_MAX_HEALTH);
    const std::vector<engine::Transform*> blood = ActiveInPool(scene, "Blood_Enemy");
    ASSERT_EQ(blood.size(), 1u);
    // The blood marks where the bullet is, 3 units ahead of the barrel, although the victim now
    // stands off to the side.
    ExpectNear(blood[0]->Position(), scene.Barrel->Position() + Vector3{0.0f, 0.0f, 3.0f});
}

TEST(Bullet, BulletsOfAFanThatFoundTheSameEnemyAllLandAlsoAfterTheKillingOne) {
    CombatScene scene;
    DeathCounter deaths;
    Events::Enemies::OnEnemyDead.Subscribe<&DeathCounter::OnEnemyDead>(&deaths);
    // Without a spread the three bullets fly the same line and pick the same enemy, whose 25
    // health a single one of them uses up.
    scene.WeaponSettingsAsset.ShotgunAngleOffsetPerBullet = 0.0f;
    Enemy& enemy = EnemyAhead(scene, 3.0f, 25);

    scene.Gun->Shoot(25, 10.0f, 3);
    scene.Tick(18);

    EXPECT_FALSE(enemy.IsAlive());
    // The second and third hit still leave their blood but must not announce the death again.
    EXPECT_EQ(deaths.Count, 1);
    EXPECT_TRUE(ActiveInPool(scene, "Shotgun").empty());
    EXPECT_EQ(ActiveInPool(scene, "Blood_Enemy").size(), 3u);
    // The handler is bound to the address of a local, so it has to go before that local does.
    Events::Enemies::OnEnemyDead.Unsubscribe<&DeathCounter::OnEnemyDead>(&deaths);
}
