/*
 * Fires pooled bullets from the barrel point, each with its own direction and its own source for
 * cancelling the timed despawn. Shoot works out the directions and SpawnBullet packs the shot data
 * and hands it to the pool. Awake must have resolved the pool and the settings before the first
 * shot.
 */
#include "GameElements/Weapon/Weapon.h"

#include <cmath>
#include <numbers>

#include "Data/ShootData.h"
#include "Settings/WeaponSettings.h"
#include "Utilities/Events.h"
#include "Utilities/ServiceLocator.h"
#include "engine/async/Cancellation.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/ParticleSystem.h"

namespace {
constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
}

void Weapon::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Link("_barrelPoint", _barrelPoint);
    reader.Link("_muzzle", _muzzle);
    reader.Link("_shootSound", _shootSound);
}

void Weapon::Awake() {
    _bulletPool = ServiceLocator::Resolve<Bullet::Pool>();
    _weaponSettings = ServiceLocator::Resolve<WeaponSettings>();
}

void Weapon::OnEnable() { Events::GameStates::OnLevelEnd.Subscribe<&Weapon::OnReset>(this); }

void Weapon::OnDisable() { Events::GameStates::OnLevelEnd.Unsubscribe<&Weapon::OnReset>(this); }

void Weapon::Shoot(int damage, float speed, int bulletNumber) {
    // A count below 1 spawns no bullet, yet the flash and the sound still play.
    if (bulletNumber == 1) {
        SpawnBullet(BulletType::Default, damage, speed, _barrelPoint->Forward());
    } else if (bulletNumber >= 2) {
        const float offset = _weaponSettings->ShotgunAngleOffsetPerBullet;
        const engine::Quaternion barrelRotation = _barrelPoint->Rotation();
        for (int i = 0; i < bulletNumber; ++i) {
            // Centres the fan on the barrel: with an offset of 10 degrees, three bullets get -10,
            // 0 and 10, and four get -15, -5, 5 and 15.
            const float angle = offset * static_cast<float>(i) - (offset * static_cast<float>(bulletNumber - 1)) * 0.5f;
            const float radians = angle * DEG_TO_RAD;
            // (cos, 0, sin) turned by -90 degrees about up: 0 is the barrel's forward axis.
            const engine::Vector3 local{-std::sin(radians), 0.0f, std::cos(radians)};
            SpawnBullet(BulletType::Shotgun, damage, speed, barrelRotation * local);
        }
    }
    _muzzle->Play();
    _shootSound->Play();
}

void Weapon::SpawnBullet(BulletType type, int damage, float speed, engine::Vector3 direction) {
    ShootData data;
    data.StartPosition = _barrelPoint->Position();
    // The bullet does not read this field; it turns itself towards Direction.
    data.StartRotation = engine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f};
    data.Direction = direction;
    data.Damage = damage;
    data.Speed = speed;

    engine::CancellationTokenSource source;
    // The pool and the bullet must share this source, so that a hit can cancel the despawn
    // scheduled here.
    Bullet* bullet = _bulletPool->Spawn(type, data, BULLET_DESPAWN_DELAY, source);
    bullet->SetCancellationTokenSource(std::move(source));
}

// Runs on a win and a defeat alike, so no bullet flies on into the next level.
void Weapon::OnReset(bool /*won*/) { _bulletPool->DespawnAll(); }
