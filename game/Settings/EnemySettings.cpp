#include "Settings/EnemySettings.h"

#include "Data/EnumField.h"
#include "Settings/PoolSettingsReader.h"

std::unique_ptr<EnemySettings> EnemySettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<EnemySettings>();
    reader.Read("BaseSpeed", settings->BaseSpeed);
    reader.Read("RotationSpeed", settings->RotationSpeed);
    reader.Read("PlayerAttackAngleThreshold", settings->PlayerAttackAngleThreshold);
    for (const auto& [name, seconds] : reader.Dictionary<float>("HitTimePerAnimation")) {
        const auto type = EnumFromName<EnemyAttackType>(reader, "HitTimePerAnimation." + name, name);
        settings->HitTimePerAnimation.emplace_back(type, seconds);
    }
    reader.Read("BaseImpulseDistance", settings->BaseImpulseDistance);
    reader.Read("InWaveSpawnDelayInSeconds", settings->InWaveSpawnDelayInSeconds);
    reader.Read("DespawnDelayAfterDead", settings->DespawnDelayAfterDead);
    reader.Read("SpawnWaveRadius", settings->SpawnWaveRadius);
    reader.Read("AgentSetDestinationMinRate", settings->AgentSetDestinationMinRate);
    reader.Read("AgentSetDestinationMaxRate", settings->AgentSetDestinationMaxRate);
    reader.Read("AgentMaxDistanceForMaxUpdateRate", settings->AgentMaxDistanceForMaxUpdateRate);
    settings->PoolSettings = ReadPoolSettings<EnemyType>(reader, "PoolSettings");
    return settings;
}
