#include "SteeredArena.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/UI/UIPanel.h"
#include "Scene/ArenaScene.h"
#include "Utilities/ServiceLocator.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/resources/Json.h"
#include "engine/ui/Button.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr const char* STICK = "<Gamepad>/leftStick";
// One turn of the stick in this many seconds walks the player round a circle of about 6 units.
constexpr float STICK_TURN_SECONDS = 8.0f;
// New enemies appear on a ring around the player, inside the 22 units of their mesh range, as
// the waves place them near a spawn point or ahead of the player.
constexpr float SPAWN_RING_MIN = 6.0f;
constexpr float SPAWN_RING_MAX = 20.0f;
// Two turns of the player: long enough for the enemies to close in and for the pools to grow
// to what the fight needs.
constexpr float SETTLE_SECONDS = 2.0f * STICK_TURN_SECONDS;

void Patch(const fs::path& file, const auto& change) {
    engine::Json json = engine::Json::parse(std::ifstream{file});
    change(json);
    std::ofstream{file} << json.dump(4);
}

// The shipped assets with a level that neither ends nor spawns waves of its own, a rare
// auto-save and a player who outlives any number of strikes.
fs::path MakeAssets(const fs::path& assets) {
    fs::remove_all(assets);
    fs::create_directories(assets);
    fs::copy(ARENA_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path resources = assets / "Resources";
    Patch(resources / "Settings" / "GameSettings.json", [](engine::Json& json) {
        json["LevelSettings"]["LevelCountdownDurationInSeconds"] = 1'000'000;
        json["SaveSettings"]["SaveIntervalInSeconds"] = 1'000'000;
    });
    Patch(resources / "Data" / "Levels" / "Level_1.json",
          [](engine::Json& json) { json["Waves"] = engine::Json::array(); });
    Patch(resources / "Data" / "Player" / "PlayerProperties_Level1.json",
          [](engine::Json& json) { json["MaxHealth"] = 1'000'000'000; });
    return assets;
}

std::size_t CountLiveEnemies(engine::Scene& scene) {
    std::size_t live = 0;
    for (Enemy* enemy : scene.FindObjectsOfType<Enemy>()) live += enemy->IsAlive() ? 1 : 0;
    return live;
}

}  // namespace

SteeredArena::SteeredArena(int liveEnemies)
    : _assets(MakeAssets(fs::temp_directory_path() / "arena-bench-steered")), _liveEnemies(liveEnemies) {
    ArenaScene::Assemble(_engine.GetScene(), _assets.string());
    _engine.GetScene().Load();
    _engine.Tick(DT);
    for (UIPanel* panel : _engine.GetScene().FindObjectsOfType<UIPanel>()) panel->ActionButton()->Press();
    _engine.Tick(DT);
    _player = ServiceLocator::Resolve<PlayerSystem>();
    if (!_player->IsAlive()) throw std::logic_error("The level did not start.");
    TopUp();
    // Settled as it would be in paced play, where the mesh's builds land within their frames; a
    // run not paced to the clock would otherwise still be laying its first mesh when measured.
    auto& navigation = _engine.System<engine::NavigationSystem>();
    navigation.SetWaitForBuilds(true);
    for (int i = 0; i < static_cast<int>(SETTLE_SECONDS / DT); ++i) Tick();
    navigation.SetWaitForBuilds(false);
    TopUp();
}

SteeredArena::~SteeredArena() { fs::remove_all(_assets); }

void SteeredArena::Tick() {
    _stickAngle += 2.0f * std::numbers::pi_v<float> * DT / STICK_TURN_SECONDS;
    engine::InputSystem::Current().SetControlValue(STICK, {std::cos(_stickAngle), std::sin(_stickAngle)});
    _engine.Tick(DT);
}

std::size_t SteeredArena::TopUp() {
    const std::size_t live = CountLiveEnemies(_engine.GetScene());
    for (std::size_t i = live; i < static_cast<std::size_t>(_liveEnemies); ++i) Spawn();
    return live;
}

void SteeredArena::Spawn() {
    std::uniform_real_distribution<float> turn(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Uniform over the ring's area.
    std::uniform_real_distribution<float> area(SPAWN_RING_MIN * SPAWN_RING_MIN, SPAWN_RING_MAX * SPAWN_RING_MAX);
    const float angle = turn(_random);
    const float radius = std::sqrt(area(_random));
    const engine::Vector3 player = _player->Position();
    const engine::Vector3 at{player.x + radius * std::cos(angle), 0.0f, player.z + radius * std::sin(angle)};
    ServiceLocator::Resolve<Enemy::Pool>()->Spawn(EnemyType::Normal, Enemy::SpawnData{at, player, 0.5f});
}

}  // namespace bench
