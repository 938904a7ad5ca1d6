/*
 * Wraps the state machine that drives the game flow, so that a standard exception leaving a state
 * ends in Halt instead of reaching the caller. Initialize has to run before the first ChangeState,
 * as it creates the machine. ClearPersistentData stands apart from the flow and works only on the
 * storage folder.
 */
#include "GameStateManagement/GameStateManager.h"

#include "GameStateManagement/States/GameStartState.h"
#include "GameStateManagement/States/LevelEndState.h"
#include "GameStateManagement/States/LevelLoadingState.h"
#include "GameStateManagement/States/LevelPlayingState.h"
#include "Services/DataSaveService.h"
#include "Utilities/GlobalVariables.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/Storage.h"

namespace {

// What the game keeps there: the save file, its temporary file, damaged files kept aside and
// the lock by which one game at a time holds the folder.
bool IsGameFile(const std::string& name) {
    const std::string save{GlobalVariables::SAVE_DATA_FILE_NAME};
    if (name == save || name == engine::Storage::TemporaryPath(save) || name == engine::FolderLock::FILE_NAME)
        return true;
    const std::string aside = save + std::string{DAMAGED_FILE_SUFFIX};
    // Accepts the prefix only when at least one digit and nothing else follows it. If the prefix
    // were "s.bad", the name "s.bad12" would pass, while "s.bad" and "s.bad1x" would not.
    return name.size() > aside.size() && name.starts_with(aside) &&
           name.find_first_not_of("0123456789", aside.size()) == std::string::npos;
}

}  // namespace

void GameStateManager::Initialize() {
    try {
        InitializeStateMachine();
    } catch (const std::exception& error) {
        Halt(error);
    }
}

void GameStateManager::InitializeStateMachine() {
    _stateMachine = std::make_unique<GAME::Utilities::StateMachine::StateMachine<GameState>>();
    // Building a state runs the GameStateBase constructor, which resolves the services it needs,
    // so these must be registered before Initialize is called.
    _stateMachine->AddState(GameState::GameStart, std::make_unique<GameStartState>());
    _stateMachine->AddState(GameState::LevelLoading, std::make_unique<LevelLoadingState>());
    _stateMachine->AddState(GameState::LevelPlaying, std::make_unique<LevelPlayingState>());
    _stateMachine->AddState(GameState::LevelEnd, std::make_unique<LevelEndState>());
    _stateMachine->SetStartState(GameState::GameStart);
    _stateMachine->Init();
}

void GameStateManager::ChangeState(GameState state, const StateParameters& parameters) {
    try {
        _stateMachine->ChangeState(state, parameters);
    } catch (const std::exception& error) {
        Halt(error);
    }
}

void GameStateManager::Halt(const std::exception& error) {
    engine::Engine::Current().Fail(std::string{"The game cannot go on: "} + error.what());
}

void GameStateManager::ClearPersistentData() {
    const std::string& folder = engine::Storage::PersistentDataPath();
    if (!engine::Storage::DirectoryExists(folder)) {
        engine::Log::Info("Veri dizini bulunamadı.");
        return;
    }
    // The predicate is what tells the game's own files from foreign ones; a new kind of file kept
    // in this folder has to be added to it.
    engine::Storage::DeleteOwnFolder(folder, IsGameFile);
    engine::Log::Info("Tüm veriler silindi!");
}
