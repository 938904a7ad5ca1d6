#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/core/Component.h"

namespace engine {
class CameraNoise;
class ComponentReader;
class VirtualCamera;
}  // namespace engine

// Shakes the game's virtual camera for a moment whenever the player takes damage, through the
// camera's procedural noise stage.
class CameraManager final : public engine::Component {
public:
    enum class NoiseType : std::int32_t {
        WeaponFire = 0,
        DamageTake = 1,
    };

    class CamNoiseSetting {
    public:
        float Duration = 0.0f;   // seconds of scaled game time
        float Amplitude = 0.0f;  // the noise's amplitude gain during the shake
        float Frequency = 0.0f;  // the noise's frequency gain during the shake
    };

    ~CameraManager() override;

    // "_vcam" (object path of the virtual camera) and "_camNoiseSettings": an object from
    // NoiseType member names to {"Duration", "Amplitude", "Frequency"}.
    void ReadEditorData(const engine::ComponentReader& reader);

protected:
    void Awake() override;
    // Subscribes to the player's damage; there is deliberately no unsubscribing on disable.
    void OnEnable() override;

private:
    void OnDamageTake(int damage, int health);
    engine::FireAndForget ShakeCam(NoiseType noiseType);

    engine::VirtualCamera* _vcam = nullptr;
    std::unordered_map<NoiseType, CamNoiseSetting> _camNoiseSettings;
    engine::CameraNoise* _vcNoise = nullptr;
    int _subscriptions = 0;
};

std::string_view EnumName(CameraManager::NoiseType value);
