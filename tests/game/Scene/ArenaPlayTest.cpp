#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Data/EnemyType.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "Services/SaveSystem.h"
#include "Utilities/EnhancedOnScreenStick.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

// The shipped scene and data played as a player plays them: through the on-screen stick, with
// panels pressed a moment after they open, watched frame by frame for what a player would see
// go wrong.
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr const char* ENEMY_POOLS[] = {"Pool_Enemy_Normal", "Pool_Enemy_Elite", "Pool_Enemy_Boss"};
// From its spawn on, an enemy has this long to find its feet.
constexpr double SETTLE_SECONDS = 0.5;
constexpr float FLOOR_TOLERANCE = 0.1f;

// The thumb on the on-screen stick: pointer events at the stick's centre on the screen.
class Thumb {
public:
    explicit Thumb(engine::Scene& scene) {
        auto* stick = scene.FindObjectOfType<EnhancedOnScreenControls::EnhancedOnScreenStick>();
        const engine::Transform* background = stick->GetTransform().GetChild(0);  // the stick's centre
        const auto* canvas = scene.FindObjectOfType<engine::Canvas>();
        _centre = engine::RectTransform::WorldToScreenPoint(canvas->WorldCamera(), background->Position());
        _range = stick->MovementRange();
    }
    // `direction`: x to the right of the screen, y up it; at most 1 long.
    void Hold(Vector2 direction) {
        auto& events = engine::EventSystem::Current();
        if (!_down) events.PointerDown(_centre);
        _down = true;
        events.PointerMove(_centre + direction * _range);
    }

private:
    Vector2 _centre{0.0f};
    float _range = 0.0f;
    bool _down = false;
};

enum class Steering { HoldRight, HoldUpLeft, Circle };

const char* Name(Steering steering) {
    switch (steering) {
        case Steering::HoldRight: return "stick held right";
        case Steering::HoldUpLeft: return "stick held up and left";
        case Steering::Circle: return "circling";
    }
    return "";
}

// The stick's direction at a moment of the level.
Vector2 StickDirection(Steering steering, double secondsIntoLevel) {
    switch (steering) {
        case Steering::HoldRight: return {1.0f, 0.0f};
        case Steering::HoldUpLeft: return {-0.7f, 0.7f};
        case Steering::Circle: {
            // A turn every 1.5 s: at the players' speeds a circle under 2.5 units across, so that
            // the mesh around the player needs no rebuilding, which would make the test slow.
            const auto angle = static_cast<float>(secondsIntoLevel * 2.0 * 3.14159265 / 1.5);
            return {std::cos(angle), std::sin(angle)};
        }
    }
    return {0.0f, 0.0f};
}

// What a player would call a fault, noted as it happens.
class Watch {
public:
    explicit Watch(TestWorld& world) : _world(world) {
        for (engine::GameObject* root : world.Scene().RootObjects())
            for (UIPanel* panel : root->GetComponentsInChildren<UIPanel>(true)) _panels.push_back(panel);
        Events::Enemies::OnEnemyDead.Subscribe<&Watch::OnEnemyDead>(this);
        Events::Player::OnDamageTake.Subscribe<&Watch::OnDamageTake>(this);
        Events::GameStates::OnLevelEnd.Subscribe<&Watch::OnLevelEnd>(this);
    }
    ~Watch() {
        Events::GameStates::OnLevelEnd.Unsubscribe<&Watch::OnLevelEnd>(this);
        Events::Player::OnDamageTake.Unsubscribe<&Watch::OnDamageTake>(this);
        Events::Enemies::OnEnemyDead.Unsubscribe<&Watch::OnEnemyDead>(this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // After every frame.
    void Look() {
        const double now = _world.Engine().GetClock().GameTime();
        CollectEnemies();
        for (Enemy* enemy : _enemies) LookAt(*enemy, now);
        LookAtPanels();
    }

    bool PanelOpen() const {
        for (const UIPanel* panel : _panels)
            if (panel->GetGameObject().ActiveInHierarchy()) return true;
        return false;
    }
    int LevelsEnded() const { return _levelsEnded; }
    int Defeated() const { return static_cast<int>(_deaths.size()); }
    int Strikes() const { return _strikes; }
    int EnemyLives() const { return static_cast<int>(_spawnedAt.size()); }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    using Life = std::pair<const Enemy*, int>;

    void CollectEnemies() {
        int count = 0;
        for (const char* name : ENEMY_POOLS)
            if (engine::GameObject* pool = _world.Scene().Find(name)) count += pool->GetTransform().ChildCount();
        if (count == static_cast<int>(_enemies.size())) return;
        _enemies.clear();
        for (const char* name : ENEMY_POOLS)
            if (engine::GameObject* pool = _world.Scene().Find(name))
                for (Enemy* enemy : pool->GetComponentsInChildren<Enemy>(true)) _enemies.push_back(enemy);
    }

    void LookAt(Enemy& enemy, double now) {
        if (!enemy.GetGameObject().ActiveSelf()) return;
        const Life life{&enemy, enemy.SpawnCount()};
        const double spawned = _spawnedAt.try_emplace(life, now).first->second;
        if (!enemy.IsAlive()) {
            if (!_deaths.contains(life)) Note(life, "is dead without its death event");
            return;
        }
        if (now - spawned < SETTLE_SECONDS) return;
        const Vector3 at = enemy.Position();
        Vector3 floor;
        // Beyond the mesh built around the player nothing in the game knows the ground; the
        // height is that of the nearest point of the mesh, which may lie beside the enemy.
        if (!engine::NavMesh::SamplePosition(at, floor, engine::NavMeshAgent::PLACEMENT_DISTANCE)) return;
        if (std::abs(at.y - floor.y) > FLOOR_TOLERANCE)
            Note(life, Format("stands %.2f off the floor %.1f s after its spawn, %.1f from the player", at.y - floor.y,
                              now - spawned, engine::Math::Distance(at, ServiceLocator::Resolve<PlayerSystem>()->Position())));
    }

    // The Dead panel tells of the death, every other panel of a living player.
    void LookAtPanels() {
        for (const UIPanel* panel : _panels) {
            if (!panel->GetGameObject().ActiveInHierarchy()) continue;
            const std::string& line = panel->HealthText()->GetText();
            const bool dead = panel->PanelType() == UIPanelType::Dead;
            int health = 0;
            int max = 0;
            if (std::sscanf(line.c_str(), "%d / %d", &health, &max) != 2 || health > max || (dead ? health != 0 : health <= 0))
                if (_shownFaulty.insert(line).second) Fault("panel " + panel->LevelText()->GetText() + " shows health " + line);
        }
    }

    void OnEnemyDead(Enemy* enemy) {
        const Life life{enemy, enemy->SpawnCount()};
        if (++_deaths[life] > 1) Note(life, "raised its death event again");
    }

    // A strike comes from an enemy of its damage still in the scene, alive or dead: one returned
    // to its pool is in none. Hits may push a striker far during its wind-up, so where it stands
    // tells nothing. The fatal strike is reported after the level end it caused has returned
    // every enemy.
    void OnDamageTake(int damage, int health) {
        ++_strikes;
        if (health == 0) return;
        for (const Enemy* enemy : _enemies)
            if (enemy->GetGameObject().ActiveSelf() && enemy->Data->Damage == damage) return;
        Fault(Format("a strike of %d came from no enemy in the scene", damage));
    }

    void OnLevelEnd(bool) { ++_levelsEnded; }

    void Note(const Life& life, const std::string& what) {
        // One line per life and kind is enough to tell the fault.
        if (_noted[life]++ == 0) Fault(life.first->GetGameObject().Name() + " (life " + std::to_string(life.second) + ") " + what);
    }
    void Fault(const std::string& what) {
        if (_faults.size() < 20) _faults.push_back(Format("%.2f s: ", _world.Engine().GetClock().GameTime()) + what);
    }
    template <typename... Args>
    static std::string Format(const char* format, Args... args) {
        char text[200];
        std::snprintf(text, sizeof text, format, args...);
        return text;
    }

    TestWorld& _world;
    std::vector<UIPanel*> _panels;
    std::vector<Enemy*> _enemies;
    std::map<Life, double> _spawnedAt;
    std::map<Life, int> _deaths;
    std::map<Life, int> _noted;
    std::set<std::string> _shownFaulty;
    std::vector<std::string> _faults;
    int _strikes = 0;
    int _levelsEnded = 0;
};

struct Play {
    Steering How;
    std::uint32_t Seed;
};

void PrintTo(const Play& play, std::ostream* os) { *os << Name(play.How) << ", seed " << play.Seed; }

class ArenaPlay : public ::testing::TestWithParam<Play> {};

// Through the last level and on into the first again.
constexpr int LEVELS = 4;
constexpr double PRESS_AFTER_SECONDS = 1.0;

// Four levels of the shipped game, steered through the stick from each level start on.
TEST_P(ArenaPlay, APlayerSeesNothingImpossible) {
    const Play play = GetParam();
    engine::Random::SetSeed(play.Seed);
    TestWorld world{WorldData::Shipped};
    world.Load();
    world.Tick();
    Watch watch{world};
    Thumb thumb{world.Scene()};
    double panelSince = -1.0;
    double levelSince = -1.0;
    const double end = 3.0 * LEVELS * 200.0;
    while (world.Engine().GetClock().GameTime() < end) {
        const double now = world.Engine().GetClock().GameTime();
        if (watch.PanelOpen()) {
            if (watch.LevelsEnded() >= LEVELS) break;
            levelSince = -1.0;
            if (panelSince < 0.0) panelSince = now;
            if (now - panelSince >= PRESS_AFTER_SECONDS) {
                world.PressPanel();
                panelSince = -1.0;
                levelSince = now;
            }
        } else if (levelSince >= 0.0) {
            thumb.Hold(StickDirection(play.How, now - levelSince));
        }
        world.Tick();
        watch.Look();
    }
    EXPECT_EQ(watch.LevelsEnded(), LEVELS);
    EXPECT_GT(watch.EnemyLives(), 20);
    EXPECT_GT(watch.Defeated(), 0);
    EXPECT_GT(watch.Strikes(), 0);
    EXPECT_TRUE(watch.Faults().empty()) << ::testing::PrintToString(watch.Faults());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ArenaPlay,
                         ::testing::Values(Play{Steering::HoldRight, 1}, Play{Steering::HoldRight, 4},
                                           Play{Steering::HoldUpLeft, 2}, Play{Steering::Circle, 1},
                                           Play{Steering::Circle, 3}, Play{Steering::Circle, 5}),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             std::string name = Name(info.param.How);
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name + "_seed" + std::to_string(info.param.Seed);
                         });

// One enemy, held in its place straight ahead of the player, with health for every shot; no
// wave comes. Once the aim has settled, every shot hits it, from point-blank to the attack range.
TEST(ArenaPlay, SustainedFireHitsAStandingEnemyAtEveryDistanceInRange) {
    constexpr float DISTANCES[] = {0.8f, 1.2f, 2.0f, 3.5f, 5.0f, 6.5f, 7.9f};
    constexpr int HEALTH = 1000000;
    for (const float distance : DISTANCES) {
        SCOPED_TRACE(::testing::Message() << distance << " units ahead");
        TestWorld world{WorldData::Shipped};
        world.Load();
        world.Tick();
        world.PressPanel();
        ASSERT_TRUE(world.RunUntil([&] { return world.Save().CurrentLevelProgress.IsCurrentLevelStarted; }, 1.0f));
        ServiceLocator::Resolve<EnemySpawner>()->Reset();
        const PlayerSystem& player = *ServiceLocator::Resolve<PlayerSystem>();
        const int damage = player.Properties->Damage;
        const Vector3 place = player.Position() + player.Forward() * distance;
        Enemy& enemy = *ServiceLocator::Resolve<Enemy::Pool>()->Spawn(
            EnemyType::Normal, Enemy::SpawnData{place, player.Position(), 0.5f});
        enemy.GetGameObject().GetComponentsInChildren<Health>().front()->Initialize(HEALTH);
        const auto* muzzle = world.Scene().Find("BarrelPoint")->GetComponent<engine::ParticleSystem>();  // plays at every shot
        const auto hold = [&](float seconds) {
            const double end = world.Engine().GetClock().GameTime() + seconds - 1e-6;
            while (world.Engine().GetClock().GameTime() < end) {
                enemy.SetPosition(place);  // neither its walk nor the hits' pushes move it
                world.Tick();
            }
        };

        hold(1.5f);  // the first selection, then the turn onto it
        const int shotsBefore = muzzle->PlayCount();
        const int hitsBefore = (HEALTH - enemy.Health()) / damage;
        hold(4.0f);
        const int shots = muzzle->PlayCount() - shotsBefore;
        const int hits = (HEALTH - enemy.Health()) / damage - hitsBefore;
        EXPECT_GE(shots, 14);
        // A shot in flight at either end of the window may land on the other side of it.
        EXPECT_NEAR(hits, shots, 1);
    }
}

}  // namespace
