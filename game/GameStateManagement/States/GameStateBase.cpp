/*
 * Resolves the services the states share once per state object, so they must be registered before
 * a state is constructed and must outlive it.
 */
#include "GameStateManagement/States/GameStateBase.h"

#include "GameElements/Level/LevelSystem.h"
#include "GameStateManagement/GameStateManager.h"
#include "Services/SaveSystem.h"
#include "Settings/EnemySettings.h"
#include "Utilities/ServiceLocator.h"

GameStateBase::GameStateBase()
    : _gameStateManager(ServiceLocator::Resolve<GameStateManager>()),
      _levelSystem(ServiceLocator::Resolve<LevelSystem>()),
      _saveSystem(ServiceLocator::Resolve<SaveSystem>()),
      _enemyPool(ServiceLocator::Resolve<Enemy::Pool>()),
      _enemySettings(ServiceLocator::Resolve<EnemySettings>()) {}
