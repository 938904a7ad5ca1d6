#pragma once

#include <memory>

#include "Data/SaveData.h"
#include "Services/DataSaveService.h"

class Enemy;
class LevelSettings;
class PlayerSystem;

// Keeps the player's progress up to date from the game's events and writes the save file.
// Created once by the composition root; its handlers are subscribed for the whole run.
class SaveSystem {
public:
    // Resolves SaveSettings, LevelSettings and PlayerSystem, which must be registered.
    SaveSystem();
    ~SaveSystem();
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;

    // The one live record; none before the game start.
    SaveData* Data() const { return _saveService->Data(); }

private:
    void OnApplicationPause();
    void OnApplicationQuit();
    void OnGameStarted();
    int FullHealth() const;
    void ResetLevelProgress();
    void OnLevelStarted();
    void OnLevelEnd(bool success);
    void OnEnemyDead(Enemy* enemy);
    void OnDamageTake(int damage, int health);

    std::unique_ptr<DataSaveService<SaveData>> _saveService;
    LevelSettings* _levelSettings = nullptr;
    PlayerSystem* _playerSystem = nullptr;
};
