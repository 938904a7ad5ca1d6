/*
 * Holds the numbers that tune enemies, with defaults that Read starts from before it applies the
 * asset's values; the hit times and the pool start empty.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Data/EnemyType.h"
#include "Utilities/PoolSettings.h"
#include "engine/resources/AssetReader.h"

// Enemy movement, attack, spawning and the enemy pool.
class EnemySettings {
public:
    float BaseSpeed = 3.3f;
    float RotationSpeed = 10.0f;
    float PlayerAttackAngleThreshold = 10.0f;
    // A list of pairs, not a map: finding a type means scanning it, and a type may have no entry.
    std::vector<std::pair<EnemyAttackType, float>> HitTimePerAnimation;  // authored only, in authored order
    float BaseImpulseDistance = 1.0f;
    float InWaveSpawnDelayInSeconds = 0.3f;
    float DespawnDelayAfterDead = 0.5f;
    float SpawnWaveRadius = 2.0f;
    float AgentSetDestinationMinRate = 0.2f;
    float AgentSetDestinationMaxRate = 0.5f;
    float AgentMaxDistanceForMaxUpdateRate = 0.5f;
    PoolSettingsOf<EnemyType> PoolSettings;  // authored only

    static std::unique_ptr<EnemySettings> Read(const engine::AssetReader& reader);
};
