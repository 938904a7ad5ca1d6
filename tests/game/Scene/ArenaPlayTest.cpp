#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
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
#include "engine/navigation/build/NavMeshSourceBox.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/resources/Json.h"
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
// Two characters may stand more than half inside each other this long at a stretch: a moment
// in passing, as when the player runs into an enemy that a hit's push holds in its way.
constexpr double MOST_SECONDS_INSIDE = 1.0;

// The thumb on the on-screen stick: pointer events at the stick's center on the screen.
class Thumb {
public:
    explicit Thumb(engine::Scene& scene) {
        auto* stick = scene.FindObjectOfType<EnhancedOnScreenControls::EnhancedOnScreenStick>();
        const engine::Transform* background = stick->GetTransform().GetChild(0);  // the stick's center
        const auto* canvas = scene.FindObjectOfType<engine::Canvas>();
        _center = engine::RectTransform::WorldToScreenPoint(canvas->WorldCamera(), background->Position());
        _range = stick->MovementRange();
    }
    // `direction`: x to the right of the screen, y up it; at most 1 long.
    void Hold(Vector2 direction) {
        auto& events = engine::EventSystem::Current();
        if (!_down) events.PointerDown(_center);
        _down = true;
        events.PointerMove(_center + direction * _range);
    }

private:
    Vector2 _center{0.0f};
    float _range = 0.0f;
    bool _down = false;
};

enum class Steering { HoldRight, HoldUpLeft, Circle, IntoTheCrowd, StandStill, IntoTheEdge };

const char* Name(Steering steering) {
    switch (steering) {
        case Steering::HoldRight: return "stick held right";
        case Steering::HoldUpLeft: return "stick held up and left";
        case Steering::Circle: return "circling";
        case Steering::IntoTheCrowd: return "stick held into the crowd and turned";
        case Steering::StandStill: return "standing still";
        case Steering::IntoTheEdge: return "stick held into the edge of the ground";
    }
    return "";
}

// The stick's direction at a moment of the level, if it is held; `crowd` is the nearest living
// enemy's place relative to the player, if there is one.
std::optional<Vector2> StickDirection(Steering steering, double secondsIntoLevel, std::optional<Vector3> crowd) {
    switch (steering) {
        case Steering::HoldRight: return Vector2{1.0f, 0.0f};
        case Steering::HoldUpLeft: return Vector2{-0.7f, 0.7f};
        case Steering::Circle: {
            // A turn every 1.5 s: at the players' speeds a circle under 2.5 units across, so that
            // the mesh around the player needs no rebuilding, which would make the test slow.
            const auto angle = static_cast<float>(secondsIntoLevel * 2.0 * 3.14159265 / 1.5);
            return Vector2{std::cos(angle), std::sin(angle)};
        }
        case Steering::IntoTheCrowd: {
            // Towards the nearest enemy, swung up to 45 degrees to either side of it every 3 s.
            const float swing = 0.8f * static_cast<float>(std::sin(secondsIntoLevel * 2.0 * 3.14159265 / 3.0));
            const float towards = crowd ? std::atan2(crowd->z, crowd->x) : 0.0f;
            return Vector2{std::cos(towards + swing), std::sin(towards + swing)};
        }
        case Steering::StandStill: return std::nullopt;
        case Steering::IntoTheEdge: return Vector2{0.0f, -1.0f};
    }
    return std::nullopt;
}

// What a player would call a fault, noted as it happens.
class Watch {
public:
    explicit Watch(TestWorld& world) : _world(world), _player(ServiceLocator::Resolve<PlayerSystem>()) {
        for (engine::GameObject* root : world.Scene().RootObjects())
            for (UIPanel* panel : root->GetComponentsInChildren<UIPanel>(true)) _panels.push_back(panel);
        const engine::GameObject& ground = *world.Scene().Find("Ground");
        const auto& box = *ground.GetComponent<engine::NavMeshSourceBox>();
        _groundCenter = ground.GetTransform().Position() + box.Center();
        _groundHalf = box.Size() * 0.5f;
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
        _living.clear();
        if (_player->IsAlive()) _living.push_back({_player, _levelsEnded, _player->Position(), AgentOf(*_player)});
        for (Enemy* enemy : _enemies) LookAt(*enemy, now);
        LookAtCrowd();
        LookAtPanels();
    }

    // Where the nearest living enemy stands from the player, if one lives.
    std::optional<Vector3> NearestEnemy() const {
        std::optional<Vector3> nearest;
        for (const Character& c : _living) {
            const Vector3 offset = c.At - _player->Position();
            if (c.Who != _player &&
                (!nearest || engine::Math::SqrMagnitude(offset) < engine::Math::SqrMagnitude(*nearest)))
                nearest = offset;
        }
        return nearest;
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
    int DeadPanels() const { return _deadPanels; }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    using Life = std::pair<const Enemy*, int>;
    // A living character where it stands this frame; the player's life is its level.
    struct Character {
        const engine::Component* Who;
        int Life;
        Vector3 At;
        const engine::NavMeshAgent* Agent;
        bool operator<(const Character& other) const { return std::tie(Who, Life) < std::tie(other.Who, other.Life); }
    };
    using Meeting = std::pair<Character, Character>;
    struct Earlier {
        bool operator()(const Meeting& a, const Meeting& b) const {
            return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
        }
    };

    static const engine::NavMeshAgent* AgentOf(const engine::Component& character) {
        return character.GetComponent<engine::NavMeshAgent>();
    }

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
        const Vector3 at = enemy.Position();
        _living.push_back({&enemy, life.second, at, AgentOf(enemy)});
        if (now - spawned < SETTLE_SECONDS) return;
        const Vector3 out = glm::abs(at - _groundCenter) - _groundHalf;
        const float floor = _groundCenter.y + _groundHalf.y;
        const double age = now - spawned;
        const float fromPlayer = engine::Math::Distance(at, _player->Position());
        if (out.x > 0.0f || out.z > 0.0f)
            Note(life, Format("stands %.2f beyond the ground's edge %.1f s after its spawn, %.1f from the player",
                              std::max(out.x, out.z), age, fromPlayer));
        else if (std::abs(at.y - floor) > FLOOR_TOLERANCE)
            Note(life, Format("stands %.2f off the floor %.1f s after its spawn, %.1f from the player", at.y - floor,
                              age, fromPlayer));
    }

    // More than half inside each other: their centers nearer than half their radii together,
    // their heights overlapping.
    static bool Inside(const Character& a, const Character& b) {
        const Vector3 d = a.At - b.At;
        const float half = 0.5f * (a.Agent->Radius() + b.Agent->Radius());
        return d.x * d.x + d.z * d.z < half * half && a.At.y < b.At.y + b.Agent->Height() &&
               b.At.y < a.At.y + a.Agent->Height();
    }

    void LookAtCrowd() {
        std::map<Meeting, int, Earlier> inside;
        for (std::size_t i = 0; i < _living.size(); ++i)
            for (std::size_t j = i + 1; j < _living.size(); ++j) {
                if (!Inside(_living[i], _living[j])) continue;
                const Meeting meeting{_living[i], _living[j]};
                const auto before = _inside.find(meeting);
                const int frames = inside[meeting] = (before == _inside.end() ? 0 : before->second) + 1;
                if (frames == static_cast<int>(MOST_SECONDS_INSIDE / TestWorld::DT + 0.5) + 1)
                    Fault(Format(
                        "%s and %s stand more than half inside each other for over %.1f s, %.1f from the player",
                        _living[i].Who->GetGameObject().Name().c_str(), _living[j].Who->GetGameObject().Name().c_str(),
                        MOST_SECONDS_INSIDE, engine::Math::Distance(_living[i].At, _player->Position())));
            }
        _inside = std::move(inside);
    }

    // The Dead panel tells of the death, every other panel of a living player.
    void LookAtPanels() {
        bool deadOpen = false;
        for (const UIPanel* panel : _panels) {
            if (!panel->GetGameObject().ActiveInHierarchy()) continue;
            const std::string& line = panel->HealthText()->GetText();
            const bool dead = panel->PanelType() == UIPanelType::Dead;
            deadOpen = deadOpen || dead;
            int health = 0;
            int max = 0;
            if (std::sscanf(line.c_str(), "%d / %d", &health, &max) != 2 || health > max ||
                (dead ? health != 0 : health <= 0))
                if (_shownFaulty.insert(line).second)
                    Fault("panel " + panel->LevelText()->GetText() + " shows health " + line);
        }
        if (deadOpen && !_deadOpen) ++_deadPanels;
        _deadOpen = deadOpen;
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
        if (_noted[life]++ == 0)
            Fault(life.first->GetGameObject().Name() + " (life " + std::to_string(life.second) + ") " + what);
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
    const PlayerSystem* _player;
    Vector3 _groundCenter{0.0f};
    Vector3 _groundHalf{0.0f};
    std::vector<Character> _living;
    std::map<Meeting, int, Earlier> _inside;  // frames for which each stands inside the other
    int _deadPanels = 0;
    bool _deadOpen = false;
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
    bool Frail = false;  // with little health the player dies in every level
};

void PrintTo(const Play& play, std::ostream* os) {
    *os << Name(play.How) << ", seed " << play.Seed << (play.Frail ? ", frail" : "");
}

constexpr int FRAIL_HEALTH = 30;

void MakeFrail(const TestAssets& assets) {
    const std::string file = "Resources/Data/Player/PlayerProperties_Level1.json";
    engine::Json properties = engine::Json::parse(std::ifstream{assets.AssetsFolder() / file});
    properties["MaxHealth"] = FRAIL_HEALTH;
    assets.Author(file, properties.dump(4));
}

class ArenaPlay : public ::testing::TestWithParam<Play> {};

// Through the last level and on into the first again.
constexpr int LEVELS = 4;
constexpr double PRESS_AFTER_SECONDS = 1.0;

// Four levels of the shipped game, steered through the stick from each level start on.
TEST_P(ArenaPlay, APlayerSeesNothingImpossible) {
    const Play play = GetParam();
    engine::Random::SetSeed(play.Seed);
    TestWorld world{WorldData::Shipped};
    if (play.Frail) MakeFrail(world);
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
            if (const auto direction = StickDirection(play.How, now - levelSince, watch.NearestEnemy()))
                thumb.Hold(*direction);
        }
        world.Tick();
        watch.Look();
    }
    EXPECT_EQ(watch.LevelsEnded(), LEVELS);
    EXPECT_GT(watch.EnemyLives(), 20);
    EXPECT_GT(watch.Defeated(), 0);
    // A player standing still shoots every enemy before it comes near.
    if (play.How != Steering::StandStill) {
        EXPECT_GT(watch.Strikes(), 0);
    }
    if (play.Frail) {
        EXPECT_EQ(watch.DeadPanels(), LEVELS);
    }
    EXPECT_TRUE(watch.Faults().empty()) << ::testing::PrintToString(watch.Faults());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ArenaPlay,
                         ::testing::Values(Play{Steering::HoldRight, 1}, Play{Steering::HoldRight, 4},
                                           Play{Steering::HoldUpLeft, 2}, Play{Steering::Circle, 1},
                                           Play{Steering::Circle, 3}, Play{Steering::Circle, 5},
                                           Play{Steering::IntoTheCrowd, 1}, Play{Steering::IntoTheCrowd, 6},
                                           Play{Steering::IntoTheCrowd, 7}, Play{Steering::StandStill, 2},
                                           Play{Steering::StandStill, 3}, Play{Steering::IntoTheEdge, 1, true},
                                           Play{Steering::IntoTheEdge, 4, true}, Play{Steering::IntoTheEdge, 8, true}),
                         [](const ::testing::TestParamInfo<Play>& info) {
                             std::string name = Name(info.param.How);
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name + "_seed" + std::to_string(info.param.Seed) +
                                    (info.param.Frail ? "_frail" : "");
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
        const auto* muzzle =
            world.Scene().Find("BarrelPoint")->GetComponent<engine::ParticleSystem>();  // plays at every shot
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
