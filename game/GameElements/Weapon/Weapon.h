#pragma once

#include "Data/BulletType.h"
#include "GameElements/Weapon/Bullet.h"
#include "Utilities/TransformObject.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class ComponentReader;
class ParticleSystem;
class Transform;
}  // namespace engine
class WeaponSettings;

// The player's gun: one bullet along the barrel, or a fan of them, then the muzzle flash and
// the shot sound. At every level end it takes all its bullets back.
class Weapon final : public TransformObject {
public:
    void Shoot(int damage, float speed, int bulletNumber = 1);

    // "_barrelPoint" (a transform), "_muzzle" (a particle system), "_shootSound" (an audio
    // source), each as an object path.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float BULLET_DESPAWN_DELAY = 0.5f;

    void SpawnBullet(BulletType type, int damage, float speed, engine::Vector3 direction);
    void OnReset(bool won);

    engine::Transform* _barrelPoint = nullptr;
    engine::ParticleSystem* _muzzle = nullptr;
    Bullet::Pool* _bulletPool = nullptr;
    WeaponSettings* _weaponSettings = nullptr;
    engine::AudioSource* _shootSound = nullptr;
};
