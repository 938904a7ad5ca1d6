#include "GameElements/Character/Player/PlayerAttackHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Utilities/Events.h"
#include "Utilities/GlobalVariables.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameElements/Weapon/CombatScene.h"

namespace {

using engine::Vector3;

// The first selection pass of a level runs in the frame where 0.5 s have passed.
constexpr int FIRST_PASS_FRAME = 30;

std::string Properties(float attackRate, int damage = 0, int bulletNumber = 1) {
    return R"({"type": "PlayerProperties", "MaxHealth": 100, "AttackRange": 6.0, "BulletSpeed": 10.0, "Damage": )" +
           std::to_string(damage) + R"(, "AttackRateInSeconds": )" + std::to_string(attackRate) +
           R"(, "BulletNumberPerShot": )" + std::to_string(bulletNumber) + "}";
}

// The player scene, what the lock event announced, and the frames in which the weapon fired.
class AttackHandlerScene {
public:
    explicit AttackHandlerScene(const std::string& properties = Properties(0.5f)) : Scene(properties) {
        Events::Player::OnLockedTarget.Subscribe<&AttackHandlerScene::OnLockedTarget>(this);
    }
    ~AttackHandlerScene() { Events::Player::OnLockedTarget.Unsubscribe<&AttackHandlerScene::OnLockedTarget>(this); }
    AttackHandlerScene(const AttackHandlerScene&) = delete;
    AttackHandlerScene& operator=(const AttackHandlerScene&) = delete;

    // Frames one by one, noting the frame number of every shot.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            const int before = Scene.Muzzle->PlayCount();
            Scene.Tick();
            ++_frame;
            if (Scene.Muzzle->PlayCount() != before) ShotFrames.push_back(_frame);
        }
    }
    // Frames since the test began, counting from 1.
    int Frame() const { return _frame; }

    // The enemy the indicator stands on, which the handler places on the locked target.
    bool IsLockedOn(const Enemy& enemy) const {
        return Scene.Indicator->ActiveSelf() &&
               engine::Math::Distance(Scene.Indicator->GetTransform().Position(), enemy.Position()) < 1e-4f;
    }
    bool IsAiming() const { return Scene.PlayerAnimator->GetFloat("IsAiming") == 1.0f; }

    CombatScene Scene;
    std::vector<bool> Locks;
    std::vector<int> ShotFrames;

private:
    void OnLockedTarget(bool locked) { Locks.push_back(locked); }
    int _frame = 0;
};

// The enemies that the selection's physics query reports, in its order.
std::vector<Enemy*> QueryOrder(float range) {
    std::array<engine::Collider*, 5> results{};
    const int count = engine::Physics::OverlapSphereNonAlloc(CombatScene::PLAYER_POSITION, range, results,
                                                             1 << GlobalVariables::Layers::ENEMY);
    std::vector<Enemy*> enemies;
    for (int i = 0; i < count; ++i) enemies.push_back(results[static_cast<std::size_t>(i)]->GetComponent<Enemy>());
    return enemies;
}

struct Candidate {
    Vector3 Position;
    int Health;
};

struct SelectionCase {
    const char* Name;
    std::vector<Candidate> Enemies;
    int Expected;  // index into Enemies; -1 for none
};

void PrintTo(const SelectionCase& selectionCase, std::ostream* os) { *os << selectionCase.Name; }

class TargetSelection : public ::testing::TestWithParam<SelectionCase> {};

}  // namespace

// Positions from the player; the attack range is 6 (36 squared).
TEST_P(TargetSelection, LocksTheWeakestWhileItIsNotMuchFartherThanTheClosest) {
    const SelectionCase& selectionCase = GetParam();
    AttackHandlerScene world;
    std::vector<Enemy*> enemies;
    for (const Candidate& candidate : selectionCase.Enemies)
        enemies.push_back(&world.Scene.SpawnEnemy(candidate.Position, candidate.Health));

    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME - 1);
    EXPECT_TRUE(world.Locks.empty());
    world.Tick();

    if (selectionCase.Expected < 0) {
        EXPECT_TRUE(world.Locks.empty());
        EXPECT_FALSE(world.Scene.Indicator->ActiveSelf());
        EXPECT_FALSE(world.IsAiming());
    } else {
        EXPECT_EQ(world.Locks, std::vector<bool>{true});
        EXPECT_TRUE(world.IsLockedOn(*enemies[static_cast<std::size_t>(selectionCase.Expected)]));
        EXPECT_TRUE(world.IsAiming());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSelection,
    ::testing::Values(
        SelectionCase{"NoEnemy", {}, -1},
        SelectionCase{"OnlyAColliderReachingIntoTheRange", {{{0, 0, 6.3f}, 100}}, -1},
        SelectionCase{"AnEnemyExactlyAtTheRange", {{{0, 0, 6}, 100}}, 0},
        SelectionCase{"TheClosestIsAlsoTheWeakest", {{{0, 0, 4}, 50}, {{0, 0, 2}, 40}, {{3, 0, 0}, 90}}, 1},
        SelectionCase{"WeakestAtRatioFourFifths", {{{0, 0, 2}, 100}, {{1, 0, 2}, 50}}, 1},
        SelectionCase{"WeakestAtRatioOneHalf", {{{0, 0, 2}, 100}, {{2, 0, 2}, 50}}, 0},
        SelectionCase{"WeakestAtRatioExactlySixTenths", {{{1, 1, 1}, 100}, {{1, 0, 2}, 50}}, 0},
        SelectionCase{"TheWeakestOutsideTheRangeIsNoCandidate", {{{0, 0, 2}, 100}, {{0, 0, 6.3f}, 10}}, 0}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string{info.param.Name}; });

TEST(PlayerAttackHandler, AmongEqualCandidatesTheEarlierResultSlotWins) {
    AttackHandlerScene world;
    // Same distance and same hit points: the first reported is both the closest and the weakest.
    world.Scene.SpawnEnemy({3, 0, 0});
    world.Scene.SpawnEnemy({-3, 0, 0});
    world.Scene.SpawnEnemy({0, 0, 3});
    const std::vector<Enemy*> order = QueryOrder(6.0f);
    ASSERT_EQ(order.size(), 3u);

    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME);

    EXPECT_TRUE(world.IsLockedOn(*order[0]));
}

TEST(PlayerAttackHandler, WithEqualHitPointsTheEarlierSlotIsTheWeakestEvenWhenFarther) {
    AttackHandlerScene world;
    Enemy& near = world.Scene.SpawnEnemy({0, 0, 2});  // squared distance 4
    Enemy& far = world.Scene.SpawnEnemy({1, 0, 2});   // squared distance 5: ratio 0.8
    const std::vector<Enemy*> order = QueryOrder(6.0f);
    ASSERT_EQ(order.size(), 2u);

    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME);

    // The weakest pick falls on the first slot; the closest on the near one.
    EXPECT_TRUE(world.IsLockedOn(order[0] == &far ? far : near));
}

TEST(PlayerAttackHandler, ReselectingTheLockedTargetAnnouncesNothingAndSwitchingAnnouncesEveryChange) {
    AttackHandlerScene world;
    Enemy& first = world.Scene.SpawnEnemy({0, 0, 3});
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME);
    ASSERT_TRUE(world.IsLockedOn(first));

    world.Tick(2 * FIRST_PASS_FRAME);
    EXPECT_EQ(world.Locks, std::vector<bool>{true});

    Enemy& second = world.Scene.SpawnEnemy({0, 0, 1.5f});
    world.Tick(FIRST_PASS_FRAME);
    EXPECT_TRUE(world.IsLockedOn(second));
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, true}));

    second.SetPosition(CombatScene::PLAYER_POSITION + Vector3{0, 0, 20});
    first.SetPosition(CombatScene::PLAYER_POSITION + Vector3{0, 0, 20});
    world.Tick(FIRST_PASS_FRAME);
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(world.Scene.Indicator->ActiveSelf());
    EXPECT_FALSE(world.IsAiming());
}

TEST(PlayerAttackHandler, ADeadTargetStaysLockedUnfiredUntilTheNextPassDropsIt) {
    AttackHandlerScene world{Properties(0.1f)};  // a shot every 6 frames while it lives
    Enemy& enemy = world.Scene.SpawnEnemy({0, 0, 3});
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 3);
    ASSERT_EQ(world.ShotFrames, std::vector<int>{FIRST_PASS_FRAME + 1});

    enemy.TakeDamage(CombatScene::ENEMY_MAX_HEALTH, engine::Vectors::Zero, 10.0f);
    ASSERT_FALSE(enemy.IsAlive());
    world.Tick(FIRST_PASS_FRAME - 4);  // up to the frame before the second pass
    EXPECT_TRUE(world.IsLockedOn(enemy));
    EXPECT_TRUE(world.IsAiming());
    EXPECT_EQ(world.Locks, std::vector<bool>{true});
    EXPECT_EQ(world.ShotFrames, std::vector<int>{FIRST_PASS_FRAME + 1});

    world.Tick();
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.Scene.Indicator->ActiveSelf());
    EXPECT_FALSE(world.IsAiming());
}

TEST(PlayerAttackHandler, TurnsThePlayerOntoTheTargetTurnedByTheAimOffset) {
    AttackHandlerScene world;
    // Fast enough that any turn of a degree or more is made in one frame.
    world.Scene.PlayerSettingsAsset.LookNewTargetSpeed = 600.0f;
    world.Scene.SpawnEnemy({4, 0, 0});  // to the player's right
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME);

    const float yaw = 90.0f + world.Scene.PlayerSettingsAsset.AimOffset;  // 8.36 degrees to the left
    EXPECT_NEAR(engine::Math::Angle(world.Scene.Player->Rotation(), engine::Math::Euler(0.0f, yaw, 0.0f)), 0.0f, 1e-3f);
}

namespace {

struct FirstShotCase {
    const char* Name;
    float TargetYaw;  // where the target stands, seen from the player who looks along +z
    float LookNewTargetSpeed;
    float Threshold;
    int FirstShotFrame;  // 0 for never
};

void PrintTo(const FirstShotCase& firstShotCase, std::ostream* os) { *os << firstShotCase.Name; }

class FirstShot : public ::testing::TestWithParam<FirstShotCase> {};

}  // namespace

// The ratio starts at 0, and the fire loop reads the one the last aiming step left.
TEST_P(FirstShot, FiresOnlyOnceTheAimHasComeAboveTheThreshold) {
    const FirstShotCase& firstShotCase = GetParam();
    AttackHandlerScene world;
    world.Scene.PlayerSettingsAsset.LookNewTargetSpeed = firstShotCase.LookNewTargetSpeed;
    world.Scene.PlayerSettingsAsset.AimingProgressShootingThreshold = firstShotCase.Threshold;
    world.Scene.SpawnEnemy(engine::Math::Euler(0.0f, firstShotCase.TargetYaw, 0.0f) * Vector3{0, 0, 4});
    world.Scene.StartLevel();

    world.Tick(FIRST_PASS_FRAME + 10);

    if (firstShotCase.FirstShotFrame == 0) {
        EXPECT_TRUE(world.ShotFrames.empty());
    } else {
        ASSERT_FALSE(world.ShotFrames.empty());
        EXPECT_EQ(world.ShotFrames.front(), firstShotCase.FirstShotFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstShot,
    ::testing::Values(
        // 8.36 degrees left to turn: ratio 1 - 0.1 * 8.36 * 6 / 60 = 0.92 after the first aiming step.
        FirstShotCase{"AheadFiresAfterOneAimingStep", 0.0f, 6.0f, 0.8f, FIRST_PASS_FRAME + 1},
        // 81.6 degrees: ratio 0.18, the turn leaves 15 degrees, whose ratio 0.85 fires.
        FirstShotCase{"ToTheRightFiresAfterTwoAimingSteps", 90.0f, 6.0f, 0.8f, FIRST_PASS_FRAME + 2},
        // The negative ratio of a large angle turns the player fully at once.
        FirstShotCase{"BehindFiresAfterTwoAimingSteps", 180.0f, 6.0f, 0.8f, FIRST_PASS_FRAME + 2},
        // Without turning, the ratio stays exactly 1.
        FirstShotCase{"ARatioAboveTheThresholdFires", 90.0f, 0.0f, 0.99f, FIRST_PASS_FRAME + 1},
        FirstShotCase{"ARatioEqualToTheThresholdNeverFires", 90.0f, 0.0f, 1.0f, 0}),
    [](const ::testing::TestParamInfo<FirstShotCase>& info) { return std::string{info.param.Name}; });

namespace {

struct RateCase {
    const char* Name;
    float AttackRate;
    int BulletNumber;
    std::vector<int> ShotFrames;
};

void PrintTo(const RateCase& rateCase, std::ostream* os) { *os << rateCase.Name; }

class FireRate : public ::testing::TestWithParam<RateCase> {};

}  // namespace

TEST_P(FireRate, FiresTheLevelsBulletsAtTheLevelsAttackRate) {
    const RateCase& rateCase = GetParam();
    AttackHandlerScene world{Properties(rateCase.AttackRate, 0, rateCase.BulletNumber)};
    world.Scene.SpawnEnemy({0, 0, 3});
    world.Scene.StartLevel();

    world.Tick(FIRST_PASS_FRAME);
    EXPECT_TRUE(world.ShotFrames.empty());
    world.Tick(61);

    EXPECT_EQ(world.ShotFrames, rateCase.ShotFrames);
    EXPECT_TRUE(world.Scene.Log.Lines(engine::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FireRate,
                         ::testing::Values(RateCase{"EveryHalfSecond", 0.5f, 1, {31, 61, 91}},
                                           RateCase{"EveryQuarterSecond", 0.25f, 1, {31, 46, 61, 76, 91}},
                                           RateCase{"ZeroBulletsStillFlashAndSound", 0.5f, 0, {31, 61, 91}}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return std::string{info.param.Name}; });

TEST(PlayerAttackHandler, StopsAtTheLevelEndKeepingTheLockAndRestartsCleanAtTheNextLevel) {
    AttackHandlerScene world;
    Enemy& enemy = world.Scene.SpawnEnemy({0, 0, 3});
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 10);  // mid-way through an attack-rate wait
    ASSERT_EQ(world.ShotFrames.size(), 1u);

    world.Scene.EndLevel();
    const engine::Quaternion turned = engine::Math::Euler(0.0f, 150.0f, 0.0f);
    world.Scene.Player->SetRotation(turned);
    enemy.SetPosition(CombatScene::PLAYER_POSITION + Vector3{0, 0, 4});
    world.Tick(3 * FIRST_PASS_FRAME);

    EXPECT_EQ(world.ShotFrames.size(), 1u);
    EXPECT_EQ(world.Locks, std::vector<bool>{true});
    EXPECT_TRUE(world.Scene.Indicator->ActiveSelf());
    EXPECT_TRUE(world.IsAiming());
    EXPECT_NEAR(engine::Math::Angle(world.Scene.Player->Rotation(), turned), 0.0f, 1e-4f);
    EXPECT_NEAR(world.Scene.Indicator->GetTransform().Position().z, CombatScene::PLAYER_POSITION.z + 3.0f, 1e-4f);

    world.Scene.StartLevel();
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world.Scene.Indicator->ActiveSelf());
    EXPECT_FALSE(world.IsAiming());

    const int start = world.Frame();
    world.Tick(FIRST_PASS_FRAME + 60);
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(world.IsLockedOn(enemy));
    // One fire loop only: the shots come at the attack rate, none doubled. The first comes with
    // the lock: the fire loop reads the ratio the last level's aim left, not the turn ahead.
    EXPECT_EQ(
        std::vector<int>(world.ShotFrames.begin() + 1, world.ShotFrames.end()),
        (std::vector<int>{start + FIRST_PASS_FRAME, start + FIRST_PASS_FRAME + 30, start + FIRST_PASS_FRAME + 60}));
    EXPECT_TRUE(world.Scene.Log.Lines(engine::LogLevel::Error).empty());
}

// Switched off, the handler neither picks targets nor fires, also through a level that starts
// while it is off; back on, the next level attacks again.
TEST(PlayerAttackHandler, SwitchedOffItNeitherSelectsNorFiresUntilALevelStartsWithItOn) {
    AttackHandlerScene world;
    Enemy& enemy = world.Scene.SpawnEnemy({0, 0, 3});
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 10);  // locked, and mid-way through an attack-rate wait
    ASSERT_EQ(world.ShotFrames.size(), 1u);
    ASSERT_TRUE(world.IsLockedOn(enemy));

    world.Scene.Handler->SetEnabled(false);
    Enemy& weaker = world.Scene.SpawnEnemy({0, 0, 2}, 1);  // the target a selection pass would take
    world.Tick(3 * FIRST_PASS_FRAME);
    EXPECT_EQ(world.ShotFrames.size(), 1u);
    EXPECT_EQ(world.Locks, std::vector<bool>{true});
    EXPECT_TRUE(world.IsLockedOn(enemy));

    world.Scene.EndLevel();
    world.Scene.StartLevel();  // releases the lock
    world.Tick(3 * FIRST_PASS_FRAME);
    EXPECT_EQ(world.ShotFrames.size(), 1u);
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, false}));

    world.Scene.Handler->SetEnabled(true);
    world.Scene.EndLevel();
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 30);
    EXPECT_EQ(world.Locks, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(world.IsLockedOn(weaker));
    EXPECT_GE(world.ShotFrames.size(), 2u);
    EXPECT_TRUE(world.Scene.Log.Lines(engine::LogLevel::Error).empty());
}

TEST(PlayerAttackHandler, ALevelStartWithoutALockedTargetAnnouncesNothing) {
    AttackHandlerScene world;
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 1);
    world.Scene.EndLevel();
    world.Tick(5);
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME + 1);

    EXPECT_TRUE(world.Locks.empty());
    EXPECT_TRUE(world.ShotFrames.empty());
}

TEST(PlayerAttackHandler, AColliderWithoutAnEnemyOnTheEnemyLayerEndsTheSelectionWithAnError) {
    AttackHandlerScene world;
    engine::GameObject& stray =
        world.Scene.Build(R"({"name": "Stray", "layer": 6, "components": [{"type": "SphereCollider"}]})");
    stray.GetTransform().SetPosition(CombatScene::PLAYER_POSITION + Vector3{0, 0, 2});
    world.Scene.StartLevel();
    world.Tick(FIRST_PASS_FRAME);

    EXPECT_EQ(world.Scene.Log.Lines(engine::LogLevel::Error).size(), 1u);
    Enemy& enemy = world.Scene.SpawnEnemy({0, 0, 3});
    world.Tick(2 * FIRST_PASS_FRAME);
    EXPECT_FALSE(world.IsLockedOn(enemy));
    EXPECT_EQ(world.Scene.Log.Lines(engine::LogLevel::Error).size(), 1u);
}
