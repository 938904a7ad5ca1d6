/*
 * Loads the level named by the saved progress, hands its data to the player and the enemy spawner,
 * and then counts down. Awake has to run first, since it resolves the services and gives the
 * spawner its spawn points. StartLevel and the countdown share _cts, which ClearLevel cancels to
 * stop a running countdown. Both coroutines check after their waits that the system still exists
 * and is enabled.
 */
#include "GameElements/Level/LevelSystem.h"

#include <fmt/format.h>

#include "Data/LevelData.h"
#include "Extensions/Extensions.h"
#include "GameElements/Character/Enemy/EnemySpawner.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "Services/SaveSystem.h"
#include "Settings/LevelSettings.h"
#include "Utilities/Events.h"
#include "Utilities/GlobalVariables.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

void LevelSystem::ReadEditorData(const engine::ComponentReader& reader) {
    // Every wave not centered ahead of the player is centered on one of them.
    if (reader.Fields().Required<engine::Json>("_spawnPoints").empty())
        reader.Fields().Fail("_spawnPoints", "must name at least one spawn point");
    reader.LinkArray("_spawnPoints", _spawnPoints);
}

void LevelSystem::Awake() {
    _saveSystem = ServiceLocator::Resolve<SaveSystem>();
    _enemySpawner = ServiceLocator::Resolve<EnemySpawner>();
    _levelSettings = ServiceLocator::Resolve<LevelSettings>();
    _playerSystem = ServiceLocator::Resolve<PlayerSystem>();
    // Copied once, so a later change to the setting does not reach countdowns started by this
    // object.
    _countdownDuration = _levelSettings->LevelCountdownDurationInSeconds;
    _enemySpawner->Initialize(_spawnPoints);
}

engine::Task<> LevelSystem::StartLevel(bool continueLevel) {
    // ClearLevel leaves the old source cancelled, and a countdown running on it would stop at its
    // first check.
    _cts = engine::CancellationTokenSource{};
    // Switched off or gone while the level loads, the system sets nothing up: the start ends as
    // cancelled, as a cancelled wait would end it.
    const auto throwIfOff = [self = engine::Ref<LevelSystem>{this}] {
        // The reference is tested before the member call because the object may have been
        // destroyed during the wait.
        if (!self || !self->IsActiveAndEnabled()) throw engine::OperationCanceledException{};
    };
    LevelData* levelData = co_await GetLevelData(_saveSystem->Data()->CurrentLevelProgress.LevelNumber);
    throwIfOff();
    if (!levelData) {
        // A saved number without a level asset would leave the game stuck: play from level 1.
        LevelProgressData& progress = _saveSystem->Data()->CurrentLevelProgress;
        engine::Log::Error(fmt::format("No level asset at {0}; the game goes on from level 1.",
                                       LevelResourcePath(progress.LevelNumber)));
        // Written into the save data itself, so the spawner below also receives level 1. If the
        // number was 1 already, the second load tries the same path again before giving up.
        progress.LevelNumber = 1;
        levelData = co_await GetLevelData(1);
        throwIfOff();
        if (!levelData) {
            const std::string first = LevelResourcePath(1);
            throw std::runtime_error(fmt::format("No level asset at {0}: {1} is missing or holds no LevelData.", first,
                                                 engine::Resources::FilePath(first)));
        }
    }
    // The player's respawn and its panels read these properties, so they are replaced before the
    // countdown begins.
    _playerSystem->SetPlayerProperties(levelData->PlayerProperties);
    _enemySpawner->Reinitialize(_saveSystem->Data()->CurrentLevelProgress, *levelData, continueLevel);
    // Not awaited: StartLevel finishes while the countdown runs on by itself.
    StartCountdown();
}

void LevelSystem::ClearLevel() {
    // Cancelling first keeps the countdown from reaching its end event, so clearing a level does
    // not count as surviving it.
    _cts.Cancel();
    _enemySpawner->Reset();
}

engine::FireAndForget LevelSystem::StartCountdown() {
    const engine::Ref<LevelSystem> self{this};
    Events::Level::OnLevelCountdownTick.Raise(_countdownDuration);
    // With a duration of 3 the ticks are 3 at once, then 3, 2 and 1 after one second each, and the
    // end event follows the last tick directly, three seconds after the start. A duration of 0
    // sends a single 0 and ends at once.
    for (int i = _countdownDuration - 1; i >= 0; --i) {
        co_await engine::Delay(1.0f, _cts.Token());
        // Switched off or gone, the system ends its countdown without a tick more.
        if (!self || !self->IsActiveAndEnabled() || _cts.IsCancellationRequested()) co_return;
        Events::Level::OnLevelCountdownTick.Raise(i + 1);
    }
    Events::Level::OnLevelCountdownEnd.Raise();
}

std::string LevelSystem::LevelResourcePath(int levelNumber) {
    // The number is appended without padding, so level 12 ends in "12" and level 1 in "1"; asset
    // names have to match that.
    return fmt::format("{0}/{1}{2}", GlobalVariables::LEVEL_DATA_RESOURCE_PATH, GlobalVariables::LEVEL_DATA_PREFIX,
                       levelNumber);
}

engine::Task<LevelData*> LevelSystem::GetLevelData(int levelNumber) {
    co_return co_await Extensions::LoadResource<LevelData>(LevelResourcePath(levelNumber));
}
