/*
 * Registers settings, pools and systems with the service locator when the component wakes, then
 * starts the state flow, whose states resolve those services as they are built. Pools go through
 * two phases: they are constructed and registered among the other services, and initialised after
 * the last registration. A standard exception during registration is reported as an engine
 * failure. Pause and quit are turned into game events.
 */
#include "Manager/GameInstaller.h"

#include <memory>
#include <vector>

#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Level/LevelSystem.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameStateManagement/GameStateManager.h"
#include "Services/SaveSystem.h"
#include "Settings/GameSettings.h"
#include "Utilities/Events.h"
#include "Utilities/Pool.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"

namespace {

// The list gets a plain pointer for the later initialisation while the locator takes ownership, so
// the list is valid only as long as the locator keeps the pools. The pointer must be taken before
// the move, which leaves the local one null.
template <typename TPool, typename TSettings>
void RegisterAndAddToList(std::vector<IPool*>& pools, const TSettings& settings) {
    auto pool = std::make_unique<TPool>(settings);
    pools.push_back(pool.get());
    ServiceLocator::Register<TPool>(std::move(pool));
}

std::vector<IPool*> RegisterPools(const GameSettings& settings) {
    std::vector<IPool*> pools;
    RegisterAndAddToList<Bullet::Pool>(pools, settings.WeaponSettings->PoolSettings);
    RegisterAndAddToList<Enemy::Pool>(pools, settings.EnemySettings->PoolSettings);
    RegisterAndAddToList<Pool<ParticleType>>(pools, settings.VFXSettings->PoolSettings);
    return pools;
}

void InitializePools(const std::vector<IPool*>& pools) {
    // Pools are initialised in the order they were registered: bullets, enemies, then particles.
    for (IPool* pool : pools) pool->Initialize();
}

}  // namespace

void GameInstaller::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Asset("_gameSettings", _gameSettings);
    reader.Link("_gameStateManager", _gameStateManager);
    reader.Link("_levelSystem", _levelSystem);
    reader.Link("_playerSystem", _playerSystem);
}

// Without its services and pools the game has nothing to play with.
void GameInstaller::Awake() {
    try {
        RegisterServices();
    } catch (const std::exception& error) {
        engine::Engine::Current().Fail(std::string{"The game cannot start: "} + error.what());
    }
}

void GameInstaller::RegisterServices() {
    // Settings are registered as plain pointers and stay owned by the game settings asset, which
    // must therefore outlive their use.
    ServiceLocator::Register<SaveSettings>(_gameSettings->SaveSettings.get());
    ServiceLocator::Register<PlayerSettings>(_gameSettings->PlayerSettings.get());
    ServiceLocator::Register<LevelSettings>(_gameSettings->LevelSettings.get());
    ServiceLocator::Register<WeaponSettings>(_gameSettings->WeaponSettings.get());
    ServiceLocator::Register<EnemySettings>(_gameSettings->EnemySettings.get());
    ServiceLocator::Register<VFXSettings>(_gameSettings->VFXSettings.get());
    // The pools come first in the list but are initialised last: their instances resolve
    // services in their creation hooks.
    const std::vector<IPool*> pools = RegisterPools(*_gameSettings);
    ServiceLocator::Register<PlayerSystem>(_playerSystem);
    // Services created here are handed over with their ownership; the scene's own components are
    // registered as plain pointers.
    ServiceLocator::Register<SaveSystem>(std::make_unique<SaveSystem>());
    ServiceLocator::Register<EnemySpawner>(std::make_unique<EnemySpawner>());
    ServiceLocator::Register<LevelSystem>(_levelSystem);
    ServiceLocator::Register<GameStateManager>(_gameStateManager);
    InitializePools(pools);
}

// The states resolve their services on construction, so this cannot move ahead of the registration
// in Awake.
void GameInstaller::Start() { _gameStateManager->Initialize(); }

void GameInstaller::OnApplicationPause(bool paused) {
    // Only going into pause is relayed; coming back raises nothing.
    if (paused) Events::OnApplicationPause.Raise();
}

void GameInstaller::OnApplicationQuit() { Events::OnApplicationQuit.Raise(); }
