#pragma once

#include <cmath>
#include <memory>

#include "Data/Character/CharacterData.h"
#include "Data/SaveData.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Settings/SaveSettings.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/writer/FileWriter.h"
#include "game/Services/SaveFileFolder.h"

inline constexpr float DT = 1.0f / 60.0f;
inline constexpr int DEFAULT_MAX_HEALTH = 100;  // the properties the scene gives the player
inline constexpr int LEVEL_MAX_HEALTH = 150;    // the properties of the level being played

inline LevelProgressData Progress(int level, bool started, int defeated, int health) {
    LevelProgressData progress;
    progress.LevelNumber = level;
    progress.IsCurrentLevelStarted = started;
    progress.DefeatedEnemiesNumber = defeated;
    progress.CurrentHealth = health;
    return progress;
}

inline SaveData Record(LevelProgressData current, LevelProgressData previous, int total) {
    SaveData data;
    data.CurrentLevelProgress = current;
    data.PreviousLevelProgress = previous;
    data.TotalDefeatedEnemiesNumber = total;
    return data;
}

// An engine on a save folder of its own, with the log captured, run at a fixed dt. Each frame's
// writes land before the next frame, as on a disk faster than a frame, so that no save waits
// long enough to be replaced by the next one and every save is a write to count.
struct SaveRun {
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(DT);
            engine.System<engine::FileWriter>().Wait();
        }
    }
    void RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / DT))); }

    SaveFileFolder folder;
    engine::LogCapture log;
    engine::Engine engine;
};

// What the save system resolves: its settings and the player, on the scene's default properties.
struct SaveServices : SaveRun {
    SaveServices() {
        defaultProperties.MaxHealth = DEFAULT_MAX_HEALTH;
        levelProperties.MaxHealth = LEVEL_MAX_HEALTH;
        // Only the player's data is wanted: an inactive object keeps it out of the game events.
        engine::GameObject& object = engine.GetScene().CreateGameObject("Player");
        object.SetActive(false);
        player = &object.AddComponent<PlayerSystem>();
        player->Properties = &defaultProperties;
    }

    // The composition root's registrations the save system needs.
    void RegisterServices() {
        ServiceLocator::Register<SaveSettings>(&saveSettings);
        ServiceLocator::Register<LevelSettings>(&levelSettings);
        ServiceLocator::Register<PlayerSystem>(player);
    }

    SaveSettings saveSettings;
    LevelSettings levelSettings;
    PlayerProperties defaultProperties;
    PlayerProperties levelProperties;
    PlayerSystem* player = nullptr;
    std::unique_ptr<SaveSystem> saveSystem;
};
