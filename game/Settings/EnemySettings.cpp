#include "Settings/EnemySettings.h"

#include "Settings/PoolSettingsReader.h"
#include "Utilities/EnumField.h"

std::unique_ptr<EnemySettings> EnemySettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<EnemySettings>();
    using engine::Above;
    using engine::AtLeast;
    reader.Read("BaseSpeed", settings->BaseSpeed, AtLeast(0.0f));
    reader.Read("RotationSpeed", settings->RotationSpeed, AtLeast(0.0f));
    reader.Read("PlayerAttackAngleThreshold", settings->PlayerAttackAngleThreshold, engine::Between(0.0f, 180.0f));
    for (const auto& [name, seconds] : reader.Dictionary<float>("HitTimePerAnimation")) {
        const std::string key = "HitTimePerAnimation." + name;
        const auto type = EnumFromName<EnemyAttackType>(reader, key, name);
        settings->HitTimePerAnimation.emplace_back(type, reader.Within(key, seconds, AtLeast(0.0f)));
    }
    reader.Read("BaseImpulseDistance", settings->BaseImpulseDistance, AtLeast(0.0f));
    // A negative one ends each wave after its first enemy: its wait rejects it as the wave plays.
    reader.Read("InWaveSpawnDelayInSeconds", settings->InWaveSpawnDelayInSeconds);
    // A wait, which takes no negative time.
    reader.Read("DespawnDelayAfterDead", settings->DespawnDelayAfterDead, AtLeast(0.0f));
    reader.Read("SpawnWaveRadius", settings->SpawnWaveRadius, AtLeast(0.0f));
    // An enemy next to the player would ask for a new path every frame.
    reader.Read("AgentSetDestinationMinRate", settings->AgentSetDestinationMinRate, Above(0.0f));
    reader.Read("AgentSetDestinationMaxRate", settings->AgentSetDestinationMaxRate,
                AtLeast(settings->AgentSetDestinationMinRate));
    // The squared distance to the player is divided by its square.
    reader.Read("AgentMaxDistanceForMaxUpdateRate", settings->AgentMaxDistanceForMaxUpdateRate, Above(0.0f));
    settings->PoolSettings = ReadPoolSettings<EnemyType>(reader, "PoolSettings");
    return settings;
}
