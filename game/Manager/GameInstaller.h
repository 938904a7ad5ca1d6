#pragma once

#include "engine/core/Component.h"

namespace engine {
class ComponentReader;
}
class GameSettings;
class GameStateManager;
class LevelSystem;
class PlayerSystem;

// The composition root: registers every service in a fixed order, initialises the pools,
// enters the game flow and relays the app's pause and quit.
class GameInstaller : public engine::Component {
public:
    void ReadEditorData(const engine::ComponentReader& reader);
    const GameSettings* Settings() const { return _gameSettings; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void RegisterServices();

    GameSettings* _gameSettings = nullptr;
    GameStateManager* _gameStateManager = nullptr;
    LevelSystem* _levelSystem = nullptr;
    PlayerSystem* _playerSystem = nullptr;
};
