#include "GameElements/Character/Enemy/EnemyComponents.h"

#include "GameElements/Character/Enemy/Enemy.h"
#include "engine/core/SceneAssembler.h"

void RegisterEnemyComponents() { engine::SceneAssembler::RegisterComponent<Enemy>("Enemy"); }
