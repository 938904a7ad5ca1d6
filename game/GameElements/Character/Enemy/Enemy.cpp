#include "GameElements/Character/Enemy/Enemy.h"

#include "engine/core/SceneAssembler.h"

void Enemy::OnCreated() { _initialized = true; }

void Enemy::OnSpawned(SpawnData spawnData) {
    SetPosition(spawnData.Position);
    ++_spawnCount;
    _isAlive = true;
}

void Enemy::OnDespawned() {}

void Enemy::ReadEditorData(const engine::ComponentReader& reader) { reader.Asset("Data", Data); }
