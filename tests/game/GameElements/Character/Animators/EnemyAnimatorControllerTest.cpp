/*
 * Checks how the enemy's animator driver turns attack rates, attack types and movement into
 * animator parameters. Most tests build an AnimatedCharacter with a hand-written clip list, call
 * the driver and compare the animator with what the driver itself reports. An attack speed lives
 * in two places, the animator parameter and the driver's own record, and both must agree. The last
 * test loads the shipped assets instead and checks that their parameters and clip lengths fit what
 * the drivers rely on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameElements/Character/Animators/AnimatedCharacter.h"
#include "Settings/GameSettings.h"
#include "game/Settings/PoolTemplates.h"
#include "support/ThrownMessage.h"

namespace {

using EnemyCharacter = AnimatedCharacter<EnemyAnimatorController>;

// For a rate of at most one second the speed is clip length divided by rate, so that the clip
// fills the interval: 1.2 / 0.5 = 2.4. It can also slow a clip down, as 0.4 / 0.8 = 0.5 shows.
// Above one second the speed is 1.
TEST(EnemyAnimatorControllerTest, TheClipSpeedFitsTheAttackRateUpToOneSecond) {
    struct Case {
        const char* Clips;
        EnemyAttackType Type;
        float Rate;
        float Speed;
    };
    // With two clips of the same name the first one counts: 0.6 / 0.5 = 1.2, where the second
    // would give 4. The last case shows that the clip is chosen by type and not by position: 1.4 /
    // 0.7 = 2.
    const Case cases[] = {
        {R"([{"name": "Attack1", "length": 1.2}])", EnemyAttackType::Attack1, 0.5f, 2.4f},
        {R"([{"name": "Attack1", "length": 0.4}])", EnemyAttackType::Attack1, 0.8f, 0.5f},
        // The threshold is the fixed second, not the clip's length.
        {R"([{"name": "Attack1", "length": 0.8}])", EnemyAttackType::Attack1, 1.0f, 0.8f},
        {R"([{"name": "Attack2", "length": 3.0}])", EnemyAttackType::Attack2, 1.5f, 1.0f},
        // Above one second no clip is needed at all.
        {"[]", EnemyAttackType::Attack2, 1.01f, 1.0f},
        {R"([{"name": "Walk", "length": 9}, {"name": "Attack1", "length": 0.6}, {"name": "Attack1", "length": 2.0}])",
         EnemyAttackType::Attack1, 0.5f, 1.2f},
        {R"([{"name": "Attack1", "length": 0.5}, {"name": "Attack2", "length": 1.4}])", EnemyAttackType::Attack2, 0.7f,
         2.0f},
    };
    for (const Case& c : cases) {
        EnemyCharacter enemy{c.Clips};
        enemy.Driver->SetAttackSpeedByAttackRate(c.Type, c.Rate);
        // The parameter name is built from the enumerator's number, so Attack2 maps to
        // Attack2_Speed. Renumbering the enumeration would break this link.
        const std::string parameter = "Attack" + std::to_string(static_cast<int>(c.Type)) + "_Speed";
        EXPECT_NEAR(enemy.Animator->GetFloat(parameter), c.Speed, 1e-5f) << c.Clips << " " << c.Rate;
        EXPECT_NEAR(enemy.Driver->GetAttackClipSpeed(c.Type), c.Speed, 1e-5f) << c.Clips << " " << c.Rate;
        EXPECT_TRUE(enemy.Log.Lines().empty()) << c.Clips;
    }
}

TEST(EnemyAnimatorControllerTest, EachTypeKeepsItsOwnSpeedAndALaterCallReplacesIt) {
    EnemyCharacter enemy{R"([{"name": "Attack1", "length": 1.0}, {"name": "Attack2", "length": 1.4}])"};
    enemy.Driver->SetAttackSpeedByAttackRate(EnemyAttackType::Attack1, 0.5f);
    enemy.Driver->SetAttackSpeedByAttackRate(EnemyAttackType::Attack2, 0.7f);
    EXPECT_FLOAT_EQ(enemy.Driver->GetAttackClipSpeed(EnemyAttackType::Attack1), 2.0f);
    EXPECT_FLOAT_EQ(enemy.Driver->GetAttackClipSpeed(EnemyAttackType::Attack2), 2.0f);
    // A rate above one second writes 1 over the earlier 2 instead of leaving the stale speed, and
    // the speed of the other type stays as it was.
    enemy.Driver->SetAttackSpeedByAttackRate(EnemyAttackType::Attack1, 2.0f);
    EXPECT_FLOAT_EQ(enemy.Driver->GetAttackClipSpeed(EnemyAttackType::Attack1), 1.0f);
    EXPECT_FLOAT_EQ(enemy.Animator->GetFloat("Attack1_Speed"), 1.0f);
    EXPECT_FLOAT_EQ(enemy.Animator->GetFloat("Attack2_Speed"), 2.0f);
}

TEST(EnemyAnimatorControllerTest, AMissingClipIsAnErrorNamingTheType) {
    struct Case {
        const char* Clips;
        EnemyAttackType Type;
        const char* Message;
    };
    const Case cases[] = {
        // Names compare exactly, case included.
        {R"([{"name": "Attack1", "length": 1}, {"name": "attack2", "length": 1}])", EnemyAttackType::Attack2,
         "No animation clip found for attack type Attack2"},
        {"[]", EnemyAttackType::Attack1, "No animation clip found for attack type Attack1"},
        // A value outside the enumeration has no name, and no clip is its clip, not even a nameless one.
        {R"([{"name": "", "length": 1}, {"name": "3", "length": 1}])", static_cast<EnemyAttackType>(3),
         "No animation clip found for attack type "},
    };
    for (const Case& c : cases) {
        EnemyCharacter enemy{c.Clips};
        // The rate of 1.0 still lies within the range that needs a clip; anything above it would
        // succeed without one.
        EXPECT_EQ(ThrownMessage<std::runtime_error>([&] { enemy.Driver->SetAttackSpeedByAttackRate(c.Type, 1.0f); }),
                  c.Message);
        // Nothing was stored, and the speed parameter keeps its default.
        EXPECT_THROW(enemy.Driver->GetAttackClipSpeed(c.Type), std::out_of_range);
        EXPECT_FLOAT_EQ(enemy.Animator->GetFloat("Attack2_Speed"), 1.0f);
    }
}

TEST(EnemyAnimatorControllerTest, ASpeedNeverSetIsAMissingKey) {
    EnemyCharacter enemy{R"([{"name": "Attack1", "length": 1}])"};
    // Setting one type first shows that the lookup goes by type and does not fall back to a speed
    // stored for another.
    enemy.Driver->SetAttackSpeedByAttackRate(EnemyAttackType::Attack1, 0.5f);
    EXPECT_THROW(enemy.Driver->GetAttackClipSpeed(EnemyAttackType::Attack2), std::out_of_range);
}

TEST(EnemyAnimatorControllerTest, TheAttackTypeIsSetBeforeTheAttackFires) {
    EnemyCharacter enemy;
    // Reads AttackType from inside the trigger's notification, which is the moment that matters.
    // If the driver fired the trigger first, the first entry would be the value from before the
    // call instead of 2.
    struct Listener {
        void OnTriggerSet(int id) {
            // The event reports every trigger by hash, so others such as Die are filtered out.
            if (id == engine::Animator::StringToHash("Attack"))
                TypesAtAttack.push_back(Animator->GetInteger("AttackType"));
        }
        engine::Animator* Animator;
        std::vector<int> TypesAtAttack;
    } listener{enemy.Animator, {}};
    enemy.Animator->OnTriggerSet.Add<&Listener::OnTriggerSet>(&listener);

    // No frame runs between the calls, so the trigger is still set from the first when the second
    // fires. The listener must be notified both times.
    enemy.Driver->TriggerAttack(EnemyAttackType::Attack2);
    enemy.Driver->TriggerAttack(EnemyAttackType::Attack1);

    EXPECT_EQ(listener.TypesAtAttack, (std::vector<int>{2, 1}));
    // GetBool on a trigger tells whether it is set and not yet consumed; no tick has run that
    // could consume it.
    EXPECT_TRUE(enemy.Animator->GetBool("Attack"));
    EXPECT_FALSE(enemy.Animator->GetBool("Die"));
}

TEST(EnemyAnimatorControllerTest, DieFiresItsOwnTrigger) {
    EnemyCharacter enemy;
    enemy.Driver->TriggerDie();
    EXPECT_TRUE(enemy.Animator->GetBool("Die"));
    EXPECT_FALSE(enemy.Animator->GetBool("Attack"));
    EXPECT_TRUE(enemy.Log.Lines().empty());
}

TEST(EnemyAnimatorControllerTest, TheEnemyDrivesTheMovementParametersToo) {
    EnemyCharacter enemy;
    enemy.Driver->Initialize(3.3f);
    // The speed is relative to the value given to Initialize and is not capped at 1: 6.6 / 3.3 =
    // 2. The object faces +z, so moving along -z gives a direction of -1.
    enemy.Move({0.0f, 0.0f, -6.6f}, 0.5f);
    EXPECT_FLOAT_EQ(enemy.MoveSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(enemy.Direction(), -1.0f);
}

TEST(EnemyAnimatorControllerTest, TheShippedControllersServeTheDrivers) {
    // Has to stay in scope for the whole test, because the assets are loaded by path further down.
    ShippedAssets shipped;
    PoolTemplates templates;  // the settings name them
    using Type = engine::AnimatorControllerParameterType;
    struct Case {
        const char* Path;
        std::vector<std::pair<std::string, Type>> Parameters;
    };
    const Case cases[] = {
        {"Animation/PlayerAnimator",
         {{"MoveSpeed", Type::Float}, {"Direction", Type::Float}, {"IsDead", Type::Bool}, {"IsAiming", Type::Float}}},
        {"Animation/EnemyAnimator",
         {{"MoveSpeed", Type::Float}, {"Direction", Type::Float}, {"Attack", Type::Trigger}, {"AttackType", Type::Int},
          {"Die", Type::Trigger}, {"Attack1_Speed", Type::Float}, {"Attack2_Speed", Type::Float}}},
    };
    for (const Case& c : cases) {
        const auto* controller = engine::Resources::Load<engine::AnimatorController>(c.Path);
        ASSERT_NE(controller, nullptr) << c.Path;
        for (const auto& [name, type] : c.Parameters) {
            const int index = controller->FindParameter(engine::Animator::StringToHash(name));
            // A negative index means the parameter is absent. The assertion stops the test before
            // that index is used below.
            ASSERT_GE(index, 0) << c.Path << " " << name;
            EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(index)].Type, type) << c.Path << " " << name;
        }
    }

    // Each attack clip outlasts the moment its blow lands.
    const auto* enemyController = engine::Resources::Load<engine::AnimatorController>("Animation/EnemyAnimator");
    // The enemy controller needs no null check of its own, since the loop above already asserted
    // the same path.
    const auto* settings = engine::Resources::Load<GameSettings>("Settings/GameSettings");
    ASSERT_NE(settings, nullptr);
    // Without this an empty table would let the loop below pass without checking a single clip.
    ASSERT_FALSE(settings->EnemySettings->HitTimePerAnimation.empty());
    for (const auto& [type, hitTime] : settings->EnemySettings->HitTimePerAnimation) {
        // Takes the first clip whose name equals the enumerator's, the same choice the driver
        // makes for its speed.
        const engine::AnimationClip* clip = nullptr;
        for (const auto& candidate : enemyController->AnimationClips())
            if (candidate.Name == EnumName(type) && !clip) clip = &candidate;
        ASSERT_NE(clip, nullptr) << EnumName(type);
        EXPECT_GT(clip->Length, hitTime) << EnumName(type);
    }
}

}  // namespace
