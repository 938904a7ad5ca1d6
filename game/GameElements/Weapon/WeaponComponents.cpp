#include "GameElements/Weapon/WeaponComponents.h"

#include "GameElements/Character/Player/PlayerAttackHandler.h"
#include "GameElements/Weapon/Bullet.h"
#include "GameElements/Weapon/Weapon.h"
#include "engine/core/SceneAssembler.h"
#include "engine/presentation/PresentationComponents.h"

void RegisterWeaponComponents() {
    // The bullet and blood templates are built of these; registering a name again changes nothing.
    engine::RegisterPresentationComponents();
    engine::SceneAssembler::RegisterComponent<Weapon>("Weapon");
    engine::SceneAssembler::RegisterComponent<Bullet>("Bullet");
    // It drives the weapon; registered here so the player's registration need not know it.
    engine::SceneAssembler::RegisterComponent<PlayerAttackHandler>("PlayerAttackHandler");
}
