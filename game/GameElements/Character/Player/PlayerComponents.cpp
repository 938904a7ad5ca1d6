#include "GameElements/Character/Player/PlayerComponents.h"

#include "GameElements/Character/Player/PlayerSystem.h"
#include "engine/core/SceneAssembler.h"

void RegisterPlayerComponents() { engine::SceneAssembler::RegisterComponent<PlayerSystem>("PlayerSystem"); }
