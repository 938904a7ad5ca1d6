#pragma once

#include "GameElements/Weapon/BulletType.h"
#include "Utilities/Pool.h"
#include "engine/core/Component.h"

namespace engine {
class ComponentReader;
}

// A pooled bullet. So far only its kind; its flight and hits come with the weapon.
class Bullet final : public engine::Component {
public:
    class Pool;

    BulletType Type = BulletType::Default;

    void ReadEditorData(const engine::ComponentReader& reader);
};

class Bullet::Pool final : public ::Pool<Bullet, BulletType> {
public:
    explicit Pool(const PoolSettings& poolSettings) : ::Pool<Bullet, BulletType>(poolSettings) {}
};
