#include "GameStateManagement/GameStateManager.h"

#include "GameStateManagement/States/GameStartState.h"
#include "GameStateManagement/States/LevelEndState.h"
#include "GameStateManagement/States/LevelLoadingState.h"
#include "GameStateManagement/States/LevelPlayingState.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

void GameStateManager::Initialize() { InitializeStateMachine(); }

void GameStateManager::InitializeStateMachine() {
    _stateMachine = std::make_unique<GAME::Utilities::StateMachine::StateMachine<GameState>>();
    _stateMachine->AddState(GameState::GameStart, std::make_unique<GameStartState>());
    _stateMachine->AddState(GameState::LevelLoading, std::make_unique<LevelLoadingState>());
    _stateMachine->AddState(GameState::LevelPlaying, std::make_unique<LevelPlayingState>());
    _stateMachine->AddState(GameState::LevelEnd, std::make_unique<LevelEndState>());
    _stateMachine->SetStartState(GameState::GameStart);
    _stateMachine->Init();
}

void GameStateManager::ChangeState(GameState state, const StateParameters& parameters) {
    _stateMachine->ChangeState(state, parameters);
}

void GameStateManager::ClearPersistentData() {
    const std::string& folder = engine::Storage::PersistentDataPath();
    if (!engine::Storage::DirectoryExists(folder)) {
        engine::Log::Info("Veri dizini bulunamadı.");
        return;
    }
    engine::Storage::DeleteDirectory(folder);
    engine::Log::Info("Tüm veriler silindi!");
}
