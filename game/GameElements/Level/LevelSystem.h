#pragma once

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class ComponentReader;
}
class EnemySpawner;
class LevelData;
class LevelSettings;
class PlayerSystem;
class SaveSystem;

// Starts and clears a level: loads its data, sets up the player and the spawner, runs the
// countdown whose end wins the level.
class LevelSystem : public engine::Component {
public:
    // Completes when the level is set up and the countdown has sent its first tick.
    engine::Task<> StartLevel(bool continueLevel);
    void ClearLevel();

    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;

private:
    engine::FireAndForget StartCountdown();
    static engine::Task<LevelData*> GetLevelData(int levelNumber);
    static std::string LevelResourcePath(int levelNumber);

    std::vector<engine::Transform*> _spawnPoints;
    SaveSystem* _saveSystem = nullptr;
    EnemySpawner* _enemySpawner = nullptr;
    LevelSettings* _levelSettings = nullptr;
    PlayerSystem* _playerSystem = nullptr;
    int _countdownDuration = 0;
    engine::CancellationTokenSource _cts;
};
