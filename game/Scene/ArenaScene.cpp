/*
 * Builds the arena from an assets folder and rejects bad content before the game runs. Assemble
 * registers the component types, sets the resource root, tries out every template, assembles the
 * scene file and finally checks the result. The checks throw an AssetError that names the file at
 * fault, so a missing installer or hit time shows up here and not during play. Reset is the
 * counterpart that empties the state shared across the whole process.
 */
#include "Scene/ArenaScene.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "GameElements/Camera/CameraManager.h"
#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemyStateController.h"
#include "GameElements/Character/Health.h"
#include "GameElements/Character/Player/CustomNavMeshBuilder.h"
#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerAttackHandler.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "GameElements/Level/LevelSystem.h"
#include "GameElements/UI/GameHud.h"
#include "GameElements/UI/UIManager.h"
#include "GameElements/UI/UIPanel.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameElements/Weapon/Weapon.h"
#include "GameStateManagement/GameStateManager.h"
#include "Manager/AdManager.h"
#include "Manager/GameInstaller.h"
#include "Manager/GizmosManager.h"
#include "Settings/GameSettings.h"
#include "Utilities/EnhancedOnScreenStick.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/assembly/EngineComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Resources.h"

namespace ArenaScene {

// Ties the names used in scene and template files to C++ types. A component type that those files
// mention needs a line here, or in the engine's own registration, before Assemble reads them.
void RegisterComponents() {
    using engine::SceneAssembler;
    engine::RegisterEngineComponents();
    SceneAssembler::RegisterComponent<GameInstaller>("GameInstaller");
    SceneAssembler::RegisterComponent<GameStateManager>("GameStateManager");
    SceneAssembler::RegisterComponent<LevelSystem>("LevelSystem");
    SceneAssembler::RegisterComponent<CharacterAnimatorController>("CharacterAnimatorController");
    SceneAssembler::RegisterComponent<EnemyAnimatorController>("EnemyAnimatorController");
    SceneAssembler::RegisterComponent<Health>("Health");
    SceneAssembler::RegisterComponent<CameraManager>("CameraManager");
    SceneAssembler::RegisterComponent<CustomNavMeshBuilder>("CustomNavMeshBuilder");
    SceneAssembler::RegisterComponent<PlayerSystem>("PlayerSystem");
    SceneAssembler::RegisterComponent<MovementController>("MovementController");
    SceneAssembler::RegisterComponent<PlayerAttackHandler>("PlayerAttackHandler");
    SceneAssembler::RegisterComponent<GizmosManager>("GizmosManager");
    SceneAssembler::RegisterComponent<EnhancedOnScreenControls::EnhancedOnScreenStick>("EnhancedOnScreenStick");
    SceneAssembler::RegisterComponent<Enemy>("Enemy");
    SceneAssembler::RegisterComponent<EnemyStateController>("EnemyStateController");
    SceneAssembler::RegisterComponent<Weapon>("Weapon");
    SceneAssembler::RegisterComponent<Bullet>("Bullet");
    SceneAssembler::RegisterComponent<UIManager>("UIManager");
    SceneAssembler::RegisterComponent<UIPanel>("UIPanel");
    SceneAssembler::RegisterComponent<GameHud>("GameHud");
    SceneAssembler::RegisterComponent<AdManager>("AdManager");
}

void Assemble(engine::Scene& scene, const std::string& assetsFolder) {
    // Has to precede the template and scene steps, because both build components by their
    // registered names.
    RegisterComponents();
    engine::Resources::SetRoot(assetsFolder);
    const std::filesystem::path folder{assetsFolder};
    // Templates first: the settings' pool entries name them.
    TryTemplates(engine::SceneAssembler::RegisterTemplates((folder / TEMPLATES_FOLDER).string()));
    const std::string sceneFile = (folder / SCENE_FILE).string();
    engine::SceneAssembler::AssembleScene(scene, sceneFile);
    // Runs on the assembled scene because it inspects real root objects; a throw here leaves the
    // scene already filled.
    CheckScene(scene, sceneFile);
}

// The composition root must come first: every other component resolves the services it
// registers while the scene loads.
void CheckScene(const engine::Scene& scene, const std::string& file) {
    const std::vector<engine::GameObject*> roots = scene.RootObjects();
    // An empty scene and a first object without the component both end up as null, so one branch
    // reports both.
    const GameInstaller* installer = roots.empty() ? nullptr : roots.front()->GetComponent<GameInstaller>();
    if (!installer) {
        // This wider search only shapes the message: it separates an installer placed on the wrong
        // object, which is then named, from a scene that has none.
        const GameInstaller* elsewhere = scene.FindObjectOfType<GameInstaller>();
        throw engine::AssetError(
            file +
            ": the first object must hold the GameInstaller, which registers the game's services before "
            "any other component starts; " +
            (elsewhere ? "it is on '" + elsewhere->GetGameObject().Name() + "'" : std::string{"the scene has none"}));
    }
    CheckHitTimes(*installer->Settings());
}

// An enemy strikes after the hit time of its attack, so every pooled enemy's attack needs one.
void CheckHitTimes(const GameSettings& settings) {
    const EnemySettings& enemySettings = *settings.EnemySettings;
    // Holds the instances built only to read their enemy data; it is a local, so they last no
    // longer than this check.
    engine::Scene trial;
    for (const auto& [type, properties] : enemySettings.PoolSettings.Properties) {
        const Enemy* enemy = properties.Prefab->Build(trial, nullptr).GetComponent<Enemy>();
        if (!enemy || !enemy->Data) continue;  // the pool itself refuses such a template
        const EnemyAttackType attack = enemy->Data->AttackType;
        const auto& hitTimes = enemySettings.HitTimePerAnimation;
        // Only the key is compared, so an entry counts whatever time it holds. With enemies using
        // attacks A and B and a table listing just A, the first passes and the second reaches the
        // throw below.
        if (std::any_of(hitTimes.begin(), hitTimes.end(), [&](const auto& entry) { return entry.first == attack; }))
            continue;
        // Stops at the first gap, naming the settings file to edit as well as the enemy data and
        // template that require the entry. Further gaps appear only once this one is filled.
        throw engine::AssetError(engine::Resources::FilePath(settings.Name()) +
                                 ": field 'EnemySettings.HitTimePerAnimation' has no entry for " +
                                 std::string{EnumName(attack)} + ", the AttackType of " +
                                 engine::Resources::FilePath(enemy->Data->Name()) + " (template " +
                                 properties.Prefab->Name + ")");
    }
}

// Clears event subscriptions, registered services, queued draw actions and loaded resources, so
// that nothing from one run carries over into the next. Component registrations are left as they
// are, and Assemble simply repeats them.
void Reset() {
    Events::Reset();
    ServiceLocator::Reset();
    GizmosManager::ClearGizmos();
    engine::Resources::Clear();
}

// The pools build their instances while the game starts up, where a broken template could only
// stop the start half-way. Built once here, in a scene of their own that never runs, a broken
// one fails the assembly instead, before anything has run.
void TryTemplates(const std::vector<const engine::Template*>& templates) {
    // Separate from the game's scene, so the trial instances never mix with the real ones and
    // disappear when the function returns.
    engine::Scene trial;
    // The built object is ignored, since building without an exception is the whole test. The
    // first template that throws ends the loop and, through Assemble, the assembly.
    for (const engine::Template* recipe : templates) recipe->Build(trial, nullptr);
}

}  // namespace ArenaScene
