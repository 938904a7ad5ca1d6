#include "GameElements/Weapon/WeaponComponents.h"

#include "GameElements/Weapon/Bullet.h"
#include "engine/core/SceneAssembler.h"

void RegisterWeaponComponents() { engine::SceneAssembler::RegisterComponent<Bullet>("Bullet"); }
