/*
 * Turns an asset folder into a scene that is ready to load. Component types are registered by name
 * first, then the resource root is set, then the templates are registered and each is built once
 * as a trial, and only then is the real scene assembled. An error in an earlier step leaves the
 * real scene untouched. Reset clears the process-wide state that would otherwise carry over into
 * the next scene.
 */
#include "Scene/ArenaScene.h"

#include <filesystem>

#include "GameElements/Character/Animators/CharacterAnimatorController.h"
#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "GameElements/Camera/CameraManager.h"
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
#include "Utilities/EnhancedOnScreenStick.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/resources/Resources.h"

namespace ArenaScene {

void RegisterComponents() {
    using engine::SceneAssembler;
    // Engine components are registered along with the game's, since one scene can use both kinds.
    engine::RegisterEngineComponents();
    // The string is the name the assembler knows the type by, so a renamed class must keep the
    // name used in the asset files. A new component type needs its own line here before a scene or
    // template can use it.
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
    // Must come first: templates and scene refer to component types by name.
    RegisterComponents();
    // Set before the templates and the scene are read, so that assets they refer to are looked up
    // in this folder.
    engine::Resources::SetRoot(assetsFolder);
    const std::filesystem::path folder{assetsFolder};
    // Templates first: the settings' pool entries name them.
    TryTemplates(engine::SceneAssembler::RegisterTemplates((folder / TEMPLATES_FOLDER).string()));
    // For a folder named assets, the templates come from assets/Templates and the scene from
    // assets/Scene/Arena.json.
    engine::SceneAssembler::AssembleScene(scene, (folder / SCENE_FILE).string());
}

void Reset() {
    // Subscriptions go first, so that none bound to a service, such as the save system's, remains
    // once the locator has let go of it.
    Events::Reset();
    ServiceLocator::Reset();
    GizmosManager::ClearGizmos();
    // Assets go last, because the locator held plain pointers to the settings among them.
    engine::Resources::Clear();
}

// The pools build their instances while the game starts up, where a broken template could only
// stop the start half-way. Built once here, in a scene of their own that never runs, a broken
// one fails the assembly instead, before anything has run.
void TryTemplates(const std::vector<const engine::Template*>& templates) {
    // The trial scene is local, so what was built goes away with it on return, and also when a
    // template throws.
    engine::Scene trial;
    for (const engine::Template* recipe : templates) recipe->Build(trial, nullptr);
}

}  // namespace ArenaScene
