#include "GameElements/Weapon/Bullet.h"

#include "Data/EnumField.h"
#include "engine/core/SceneAssembler.h"

void Bullet::ReadEditorData(const engine::ComponentReader& reader) {
    Type = OptionalEnum(reader.Fields(), "Type", BulletType::Default);
}
