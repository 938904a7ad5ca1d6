#include "GameElements/Character/Player/PlayerComponents.h"

#include "GameElements/Character/Player/MovementController.h"
#include "GameElements/Character/Player/PlayerSystem.h"
#include "engine/core/SceneAssembler.h"
#include "engine/input/InputComponents.h"
#include "engine/navigation/NavigationComponents.h"

void RegisterPlayerComponents() {
    // The player stands on a navigation agent and steers with an input action.
    engine::RegisterNavigationComponents();
    engine::RegisterInputComponents();
    engine::SceneAssembler::RegisterComponent<PlayerSystem>("PlayerSystem");
    engine::SceneAssembler::RegisterComponent<MovementController>("MovementController");
}
