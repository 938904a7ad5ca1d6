/*
 * Takes the player through game start, level start, hits, death, victory, steering and gizmo
 * drawing in a loaded test world, and checks what the rest of the game can see of it. The
 * fixture's Start must come first, as it loads the world and fills the part pointers; StartLevel
 * then presses the open panel and waits for the player's reset. Free functions subscribed to game
 * events append to vectors at namespace scope, which outlive a single test and are cleared before
 * use. The parameterised fixtures share this base and vary what happens before a level or how hard
 * a hit lands.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/presentation/Gizmos.h"
#include "support/TestWorld.h"

using engine::Vector3;

namespace {

const std::string STICK = "<Gamepad>/leftStick";

// The player of the arena scene, seen from outside: its parts and the blood effects it leaves.
class PlayerSystemTest : public ::testing::Test {
public:
    // The part pointers stay null until this has run. The call to front() needs at least one
    // Health under the player.
    void Start() {
        world.Load();
        world.Tick();  // the game-start state is entered
        player = ServiceLocator::Resolve<PlayerSystem>();
        health = player->GetGameObject().GetComponentsInChildren<Health>(true).front();
        agent = player->GetComponent<engine::NavMeshAgent>();
        movement = player->GetComponent<MovementController>();
        animator = player->GetComponent<engine::Animator>();
    }
    // Presses the open panel; the level starts once its asset has loaded.
    void StartLevel() {
        // The log keeps its lines from earlier levels, so a new level start shows as a rise in
        // this count, not as the mere presence of the line. Each comparison adds 1 or 0.
        const auto respawns = [&] {
            std::size_t n = 0;
            for (const std::string& line : world.Log().Lines()) n += line == "Reinitializing Player..";
            return n;
        };
        // Counted before the press: after one earlier level it is 1, and the wait ends once the
        // count reaches 2. Counted after the press, it could already include the reset being
        // waited for.
        const std::size_t before = respawns();
        world.PressPanel();
        // On a timeout the ASSERT returns from this helper only; the calling test goes on with its
        // next statement.
        ASSERT_TRUE(world.RunUntil([&] { return respawns() > before; }, 1.0f));
    }

    // Looks the container up afresh on each call; if there is none, the loop ends at once and the
    // list is empty. Effects given back to the pool stay in the container but inactive, so
    // ActiveSelf tells those on show from the spares.
    std::vector<engine::Transform*> ActiveBloodEffects() {
        std::vector<engine::Transform*> active;
        engine::GameObject* container = world.Scene().Find("Pool_Transform_Blood_Player");
        for (int i = 0; container && i < container->GetTransform().ChildCount(); ++i)
            if (engine::Transform* effect = container->GetTransform().GetChild(i); effect->GetGameObject().ActiveSelf())
                active.push_back(effect);
        return active;
    }

    // Holds for a level start whatever went before it. A death switches off the agent and the
    // health object and sets IsDead, and a level end stops the movement, so after an earlier level
    // these checks prove that each of those was undone.
    void ExpectAtTheStartOfALevel() {
        const Vector3 p = player->Position();
        EXPECT_FLOAT_EQ(p.x, 5.0f);
        // The spawn point's height, or the mesh surface a voxel above it once the agent is on.
        EXPECT_NEAR(p.y, 0.0f, 0.1f + 1e-4f);
        EXPECT_FLOAT_EQ(p.z, -27.0f);
        EXPECT_TRUE(player->IsAlive());
        EXPECT_EQ(health->CurrentHealth(), player->Properties->MaxHealth);
        EXPECT_EQ(health->MaxHealth(), player->Properties->MaxHealth);
        EXPECT_TRUE(health->GetGameObject().ActiveSelf());
        EXPECT_TRUE(agent->Enabled());
        EXPECT_TRUE(movement->IsActive());
        EXPECT_FALSE(animator->GetBool("IsDead"));
    }

    TestWorld world;
    // Raw pointers into the world's scene; the fixture does not delete them.
    PlayerSystem* player = nullptr;
    Health* health = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    MovementController* movement = nullptr;
    engine::Animator* animator = nullptr;
};

// What the handlers of one killing blow saw, in the order they ran.
struct Seen {
    std::string Event;
    // Effects active while the handler ran, which shows whether the event came before or after the
    // blood was spawned.
    std::size_t BloodEffects;
    // Set to -1 for events that carry no health, so that it cannot be taken for the 0 of a killing
    // blow.
    int Health;
};
std::vector<Seen> seen;
// Has to point to the running fixture before a probe can fire, since the free functions reach
// ActiveBloodEffects through it.
PlayerSystemTest* current = nullptr;

void NoteDead() { seen.push_back({"OnPlayerDead", current->ActiveBloodEffects().size(), -1}); }
void NoteLevelEnd(bool won) {
    seen.push_back({won ? "OnLevelEnd(won)" : "OnLevelEnd(lost)", current->ActiveBloodEffects().size(), -1});
}
void NoteDamage(int /*damage*/, int health) {
    seen.push_back({"OnDamageTake", current->ActiveBloodEffects().size(), health});
}

// Stops short of StartLevel: loading and one tick log the first set-up, while the reset line has
// to wait for a level.
TEST_F(PlayerSystemTest, BeforeTheFirstLevelThePlayerIsSetUpButNotAlive) {
    Start();
    EXPECT_FALSE(player->IsAlive());
    EXPECT_FALSE(movement->IsActive());
    EXPECT_TRUE(world.Log().Contains("Initializing Player.."));
    EXPECT_FALSE(world.Log().Contains("Reinitializing Player.."));
}

// One process per case: the services of a world are registered once per run.
enum class BeforeTheLevel { FreshStart, ADeath, AWonLevelWithAHit, SavedLowerHealth };

// Uses the enumerator's value as an index, so NAMES must keep the order of the enum and grow with
// it: ADeath is 1 and gives "AfterADeath".
std::string LevelStartName(const ::testing::TestParamInfo<BeforeTheLevel>& info) {
    static const char* const NAMES[] = {"FreshStart", "AfterADeath", "AfterAWonLevelWithAHit", "WithALowerSavedHealth"};
    return NAMES[static_cast<int>(info.param)];
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class LevelStartTest : public PlayerSystemTest, public ::testing::WithParamInterface<BeforeTheLevel> {};

TEST_P(LevelStartTest, PutsThePlayerAtTheSpawnPointAliveAtTheLevelsFullHealth) {
    const BeforeTheLevel before = GetParam();
    // The save must be written before Start loads the world. It describes a level already under
    // way with 40 health left, yet the level start is expected to grant the full maximum.
    if (before == BeforeTheLevel::SavedLowerHealth)
        world.WriteSave(R"({"CurrentLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": true,
            "DefeatedEnemiesNumber": 0, "CurrentHealth": 40}, "PreviousLevelProgress": {"LevelNumber": 2,
            "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": 3, "CurrentHealth": 90},
             "TotalDefeatedEnemiesNumber": 3})");
    Start();
    // These two cases play a level first, so the start under test is their second and has
    // leftovers to undo.
    if (before == BeforeTheLevel::ADeath || before == BeforeTheLevel::AWonLevelWithAHit) {
        StartLevel();
        // Far from the spawn point, so that the mesh the level leaves behind around this
        // point ends out of the agent's reach of the spawn point when the next level starts.
        player->SetPosition({-3.0f, 0.0f, 20.0f});
        // A hit for the whole maximum kills at once; the other case loses 30 health and lets the
        // level run on to its panel.
        if (before == BeforeTheLevel::ADeath) {
            player->TakeDamage(player->Properties->MaxHealth, engine::Vectors::Forward);
            EXPECT_TRUE(animator->GetBool("IsDead"));
        } else {
            player->TakeDamage(30, engine::Vectors::Forward);
        }
        ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 10.0f));
    }
    // Moves the player off the spawn point in each case, so the position check passes only if the
    // level start puts it back.
    player->SetPosition({1.0f, 0.0f, 2.0f});
    StartLevel();
    ExpectAtTheStartOfALevel();
    if (before == BeforeTheLevel::SavedLowerHealth || before == BeforeTheLevel::AWonLevelWithAHit) {
        EXPECT_EQ(health->CurrentHealth(), player->Properties->MaxHealth);  // the new level's maximum
    }
    EXPECT_TRUE(world.Log().Contains("Reinitializing Player.."));
}

INSTANTIATE_TEST_SUITE_P(PlayerSystem, LevelStartTest,
                         ::testing::Values(BeforeTheLevel::FreshStart, BeforeTheLevel::ADeath,
                                           BeforeTheLevel::AWonLevelWithAHit, BeforeTheLevel::SavedLowerHealth),
                         LevelStartName);

std::vector<std::pair<int, int>> damageEvents;
void NoteDamageEvent(int damage, int health) { damageEvents.emplace_back(damage, health); }

// Direction needs unit length because it is compared with the effect's forward vector. Damage has
// to stay below the level's maximum: the largest, 99, needs a MaxHealth of at least 100.
struct Hit {
    const char* Name;
    int Damage;
    Vector3 Direction;
    std::optional<float> Speed;
};

class NonFatalHitTest : public PlayerSystemTest, public ::testing::WithParamInterface<Hit> {};

TEST_P(NonFatalHitTest, LeavesOneBloodEffectAndAnnouncesTheRemainingHealth) {
    const Hit hit = GetParam();
    damageEvents.clear();  // the binary's earlier cases noted theirs
    Start();
    StartLevel();
    // Subscribed once the level runs and dropped right after the hit, so the list holds just this
    // hit's events and a failing ASSERT further down cannot leave the handler behind.
    Events::Player::OnDamageTake.Subscribe<&NoteDamageEvent>();
    const int maxHealth = player->Properties->MaxHealth;
    player->TakeDamage(hit.Damage, hit.Direction, hit.Speed);
    Events::Player::OnDamageTake.Unsubscribe<&NoteDamageEvent>();

    EXPECT_TRUE(player->IsAlive());
    EXPECT_EQ(health->CurrentHealth(), maxHealth - hit.Damage);
    EXPECT_EQ(damageEvents, (std::vector<std::pair<int, int>>{{hit.Damage, maxHealth - hit.Damage}}));
    const std::vector<engine::Transform*> blood = ActiveBloodEffects();
    ASSERT_EQ(blood.size(), 1u);
    // Taken relative to the player, so the check does not depend on where the level placed it; the
    // effect belongs 1.1 units above the player's position.
    const Vector3 at = blood.front()->Position() - player->Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.1f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    const Vector3 forward = blood.front()->Forward();
    EXPECT_NEAR(forward.x, hit.Direction.x, 1e-5f);
    EXPECT_NEAR(forward.y, hit.Direction.y, 1e-5f);
    EXPECT_NEAR(forward.z, hit.Direction.z, 1e-5f);
    // The size may differ between hits, so only its range is fixed, along with equal scale on the
    // three axes.
    const Vector3 scale = blood.front()->LocalScale();
    EXPECT_GE(scale.x, 0.6f);
    EXPECT_LE(scale.x, 1.0f);
    EXPECT_FLOAT_EQ(scale.y, scale.x);
    EXPECT_FLOAT_EQ(scale.z, scale.x);

    world.RunFor(0.45f);  // the effect goes back to its pool after 0.4 s
    EXPECT_TRUE(ActiveBloodEffects().empty());
}

// The hit speed is not read: the same hit with and without one.
INSTANTIATE_TEST_SUITE_P(PlayerSystem, NonFatalHitTest,
                         ::testing::Values(Hit{"FromTheLeft", 30, {1.0f, 0.0f, 0.0f}, std::nullopt},
                                           Hit{"FromTheLeftWithASpeed", 30, {1.0f, 0.0f, 0.0f}, 12.5f},
                                           Hit{"LeavingOnePointFromBehind", 99, {0.0f, 0.0f, -1.0f}, std::nullopt}),
                         [](const ::testing::TestParamInfo<Hit>& info) { return std::string{info.param.Name}; });

class KillingBlowTest : public PlayerSystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillingBlowTest, EndsTheLevelBeforeTheBloodAndAnnouncesZero) {
    // With a maximum of 100, the first hit of 30 leaves 70, and the three cases then deal 70, 71
    // and 1070. Each must end at exactly 0, not below.
    const int beyond = GetParam();  // damage beyond the remaining health
    Start();
    StartLevel();
    player->TakeDamage(30, engine::Vectors::Forward);
    world.RunFor(0.5f);  // the first hit's effect is back in its pool
    const int remaining = health->CurrentHealth();
    // Shows that an ordinary hit reaches the current progress record, which is the baseline for
    // the save checks after the blow.
    ASSERT_EQ(world.Save().CurrentLevelProgress.CurrentHealth, remaining);

    current = this;
    seen.clear();  // the binary's earlier cases noted theirs
    Events::Player::OnPlayerDead.Subscribe<&NoteDead>();
    Events::GameStates::OnLevelEnd.Subscribe<&NoteLevelEnd>();
    Events::Player::OnDamageTake.Subscribe<&NoteDamage>();
    // The probes fill seen during this call. The death is raised first, and its earlier subscriber
    // ends the level, so the level-end probe runs before the death probe; the blood and the damage
    // event follow.
    player->TakeDamage(remaining + beyond, engine::Vectors::Forward);

    // The playing state, subscribed before the probes, ends the level inside the death's raise.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Event, "OnLevelEnd(lost)");
    EXPECT_EQ(seen[0].BloodEffects, 0u);
    EXPECT_EQ(seen[1].Event, "OnPlayerDead");
    EXPECT_EQ(seen[1].BloodEffects, 0u);
    EXPECT_EQ(seen[2].Event, "OnDamageTake");
    EXPECT_EQ(seen[2].BloodEffects, 1u);
    EXPECT_EQ(seen[2].Health, 0);
    // The level end copied the record before the blow; the blow's late report went to that
    // copy and left the fresh record at full health.
    EXPECT_EQ(world.Save().PreviousLevelProgress.CurrentHealth, 0);
    EXPECT_EQ(world.Save().CurrentLevelProgress.CurrentHealth, player->Properties->MaxHealth);

    EXPECT_FALSE(player->IsAlive());
    // Unlike a won level, a death also switches off the agent and the health object.
    EXPECT_FALSE(agent->Enabled());
    EXPECT_FALSE(health->GetGameObject().ActiveSelf());
    EXPECT_TRUE(animator->GetBool("IsDead"));
    EXPECT_FALSE(movement->IsActive());  // the level end came with the death
}

INSTANTIATE_TEST_SUITE_P(PlayerSystem, KillingBlowTest, ::testing::Values(0, 1, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string{"Exact"} : "Beyond" + std::to_string(info.param);
                         });

TEST_F(PlayerSystemTest, AWonLevelLeavesThePlayerAliveOnItsAgentButTheStickNoLongerSteers) {
    Start();
    StartLevel();
    // The test deals no damage itself and lets the level run to its panel; the type check then
    // makes sure that it was won.
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanel() != nullptr; }, 10.0f));
    ASSERT_EQ(world.OpenPanel()->PanelType(), UIPanelType::Won);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_TRUE(agent->Enabled());
    EXPECT_TRUE(health->GetGameObject().ActiveSelf());
    EXPECT_FALSE(movement->IsActive());

    world.RunFor(1.0f);  // the agent comes to rest
    engine::InputSystem::Current().SetControlValue(STICK, {1.0f, 0.0f});
    // Three ticks are ample, as a single one is enough for the stick to set the velocity during a
    // level.
    world.Tick(3);
    EXPECT_FLOAT_EQ(agent->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(agent->Velocity().z, 0.0f);
}

TEST_F(PlayerSystemTest, TheStickSteersThePlayerDuringALevelAtTheLevelsSpeed) {
    Start();
    StartLevel();
    // This vector has length 1, so the player should move at full speed, with stick x on world x
    // and stick y on world z. A speed of 5 would give 3 and 4.
    engine::InputSystem::Current().SetControlValue(STICK, {0.6f, 0.8f});
    world.Tick();
    const float speed = player->Properties->Speed;
    EXPECT_NEAR(player->Velocity().x, 0.6f * speed, 1e-4f);
    EXPECT_NEAR(player->Velocity().z, 0.8f * speed, 1e-4f);
}

TEST_F(PlayerSystemTest, DrawsWhereItWillBeInTwoSeconds) {
    Start();
    StartLevel();
    // Two seconds at this velocity give the offset (2, 0, -4) used below. No tick comes between
    // here and the drawing, so the player does not move on in the meantime.
    agent->SetVelocity({1.0f, 0.0f, -2.0f});
    engine::Gizmos::DrawScene(world.Engine().GetScene());
    const Vector3 expected = player->Position() + Vector3{2.0f, 0.0f, -4.0f};
    int found = 0;
    for (const engine::Gizmos::Drawn& drawn : engine::Gizmos::LastPass()) {
        // Picks the marker out by shape and colour, since the pass may hold other drawings.
        if (drawn.Kind != engine::Gizmos::Shape::Sphere || !(drawn.Colour == engine::Color{0.0f, 1.0f, 1.0f, 1.0f}))
            continue;
        ++found;
        EXPECT_FLOAT_EQ(drawn.Size.x, 0.1f);
        EXPECT_NEAR(drawn.Center.x, expected.x, 1e-5f);
        EXPECT_NEAR(drawn.Center.y, expected.y, 1e-5f);
        EXPECT_NEAR(drawn.Center.z, expected.z, 1e-5f);
    }
    // Without this count the test would also pass when no drawing matched.
    EXPECT_EQ(found, 1);
}

}  // namespace
