/*
 * Registers the engine's component groups and then the enemy's own types with the scene assembler.
 * It must run before an enemy template is assembled, since the templates refer to these types by
 * name.
 */
#include "GameElements/Character/Enemy/EnemyComponents.h"

#include "GameElements/Character/Animators/EnemyAnimatorController.h"
#include "GameElements/Character/Enemy/Enemy.h"
#include "GameElements/Character/Enemy/EnemyStateController.h"
#include "GameElements/Character/Health.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/core/SceneAssembler.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/presentation/PresentationComponents.h"

void RegisterEnemyComponents() {
    using engine::SceneAssembler;
    // The enemy templates are built of these; registering a name again changes nothing.
    engine::RegisterAnimationComponents();
    engine::RegisterNavigationComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterPresentationComponents();
    // These strings are the lookup keys: changing one means changing the templates that use it,
    // while the C++ type can be renamed freely.
    SceneAssembler::RegisterComponent<EnemyAnimatorController>("EnemyAnimatorController");
    SceneAssembler::RegisterComponent<Health>("Health");
    SceneAssembler::RegisterComponent<Enemy>("Enemy");
    SceneAssembler::RegisterComponent<EnemyStateController>("EnemyStateController");
}
