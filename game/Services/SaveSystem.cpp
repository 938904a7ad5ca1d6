#include "Services/SaveSystem.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/LevelSettings.h"
#include "Settings/SaveSettings.h"
#include "Utilities/Events.h"
#include "Utilities/GlobalVariables.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

using SaveService = DataSaveService<SaveData>;

namespace {

void CountOne(int& count) {
    if (count < std::numeric_limits<int>::max()) ++count;
}

}  // namespace

SaveSystem::SaveSystem() {
    const auto* saveSettings = ServiceLocator::Resolve<SaveSettings>();
    _levelSettings = ServiceLocator::Resolve<LevelSettings>();
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();

    const std::string path = engine::Storage::Combine(engine::Storage::PersistentDataPath(),
                                                      std::string{GlobalVariables::SAVE_DATA_FILE_NAME});
    _saveService = std::make_unique<SaveService>(false, saveSettings->SaveIntervalInSeconds, path);

    // Subscribed before any scene component, so these run first on every shared event.
    Events::OnApplicationPause.Subscribe<&SaveSystem::OnApplicationPause>(this);
    Events::OnApplicationQuit.Subscribe<&SaveSystem::OnApplicationQuit>(this);
    Events::GameStates::OnGameStarted.Subscribe<&SaveSystem::OnGameStarted>(this);
    Events::GameStates::OnLevelStarted.Subscribe<&SaveSystem::OnLevelStarted>(this);
    Events::GameStates::OnLevelEnd.Subscribe<&SaveSystem::OnLevelEnd>(this);
    Events::Enemies::OnEnemyDead.Subscribe<&SaveSystem::OnEnemyDead>(this);
    Events::Player::OnDamageTake.Subscribe<&SaveSystem::OnDamageTake>(this);
}

// The game keeps the save system for the whole run; removing the handlers only keeps a
// destroyed one from being called.
SaveSystem::~SaveSystem() {
    Events::Player::OnDamageTake.Unsubscribe<&SaveSystem::OnDamageTake>(this);
    Events::Enemies::OnEnemyDead.Unsubscribe<&SaveSystem::OnEnemyDead>(this);
    Events::GameStates::OnLevelEnd.Unsubscribe<&SaveSystem::OnLevelEnd>(this);
    Events::GameStates::OnLevelStarted.Unsubscribe<&SaveSystem::OnLevelStarted>(this);
    Events::GameStates::OnGameStarted.Unsubscribe<&SaveSystem::OnGameStarted>(this);
    Events::OnApplicationQuit.Unsubscribe<&SaveSystem::OnApplicationQuit>(this);
    Events::OnApplicationPause.Unsubscribe<&SaveSystem::OnApplicationPause>(this);
}

// The app may be killed while it is away: the file must have landed before it goes.
void SaveSystem::OnApplicationPause() {
    if (const auto failure = _saveService->SaveAndWait()) engine::Log::Error(SaveService::WriteFailureLine(*failure));
}

// Nothing comes after the quit to try again, so whoever runs the frames learns of a failure;
// when the game had already failed, that reason stays the run's and this one goes to the log.
void SaveSystem::OnApplicationQuit() {
    const auto failure = _saveService->SaveAndWait();
    if (!failure) return;
    const std::string line = "Cannot save the progress at quit: " + *failure;
    engine::Engine& engine = engine::Engine::Current();
    if (engine.Failure())
        engine::Log::Error(line);
    else
        engine.Fail(line);
}

void SaveSystem::OnGameStarted() {
    bool found = false;
    _saveService->Initialize(found);
    if (!found) ResetLevelProgress();
}

int SaveSystem::FullHealth() const {
    const PlayerProperties* properties = _playerSystem->Properties;
    if (!properties) throw std::logic_error("PlayerSystem has no Properties to take the maximum health from.");
    return properties->MaxHealth;
}

void SaveSystem::ResetLevelProgress() {
    LevelProgressData& current = Data()->CurrentLevelProgress;
    current.IsCurrentLevelStarted = false;
    current.DefeatedEnemiesNumber = 0;
    current.CurrentHealth = FullHealth();
}

void SaveSystem::OnLevelStarted() {
    LevelProgressData& current = Data()->CurrentLevelProgress;
    current.IsCurrentLevelStarted = true;
    // The player starts every level, a continued one too, at full health of the level's
    // properties, which are in force by now; a maximum of the level before is not kept.
    current.CurrentHealth = FullHealth();
    _saveService->Save();
    _saveService->StartAutoSave();
}

void SaveSystem::OnLevelEnd(bool success) {
    SaveData& data = *Data();
    LevelProgressData& current = data.CurrentLevelProgress;
    if (success) {
        current.LevelNumber += 1;
        if (current.LevelNumber > _levelSettings->MaxLevel) current.LevelNumber = 1;
    }
    data.PreviousLevelProgress = current.Clone();
    ResetLevelProgress();
    _saveService->Save();
    _saveService->StopAutoSave();
}

// The counts stop at the largest number the save file holds rather than wrap round.
void SaveSystem::OnEnemyDead(Enemy* /*enemy*/) {
    SaveData& data = *Data();
    CountOne(data.CurrentLevelProgress.DefeatedEnemiesNumber);
    CountOne(data.TotalDefeatedEnemiesNumber);
}

void SaveSystem::OnDamageTake(int /*damage*/, int health) {
    // A fatal hit is reported after the level end it caused has taken the snapshot and reset
    // the record: its 0 belongs to the level that ended, which the Dead panel shows.
    SaveData& data = *Data();
    LevelProgressData& current = data.CurrentLevelProgress;
    (current.IsCurrentLevelStarted ? current : data.PreviousLevelProgress).CurrentHealth = health;
}
