/*
 * Answers the player's damage event by raising the gains of a camera noise stage for a configured
 * time and then setting them back to zero. ReadEditorData has to fill the camera link and the
 * settings table, and Awake has to fetch the noise stage, before a shake can run; otherwise
 * ShakeCam throws. OnEnable counts its subscriptions so that the destructor can undo exactly as
 * many.
 */
#include "GameElements/Camera/CameraManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "Utilities/EnumField.h"
#include "Utilities/Events.h"
#include "engine/core/SceneAssembler.h"
#include "engine/object/Object.h"
#include "engine/presentation/CameraNoise.h"
#include "engine/presentation/VirtualCamera.h"

std::string_view EnumName(CameraManager::NoiseType value) {
    switch (value) {
        case CameraManager::NoiseType::WeaponFire: return "WeaponFire";
        case CameraManager::NoiseType::DamageTake: return "DamageTake";
    }
    return {};
}

CameraManager::~CameraManager() {
    // The event is static and outlives the scene: a freed manager must not stay subscribed.
    for (; _subscriptions > 0; --_subscriptions)
        Events::Player::OnDamageTake.Unsubscribe<&CameraManager::OnDamageTake>(this);
}

void CameraManager::Awake() { _vcNoise = _vcam ? _vcam->Noise() : nullptr; }

void CameraManager::OnEnable() {
    Events::Player::OnDamageTake.Subscribe<&CameraManager::OnDamageTake>(this);
    // Disabling removes nothing, so each enabling adds a subscription: after three, the count is 3
    // and the destructor unsubscribes three times.
    ++_subscriptions;
}

void CameraManager::OnDamageTake(int /*damage*/, int /*health*/) { ShakeCam(NoiseType::DamageTake); }

engine::FireAndForget CameraManager::ShakeCam(NoiseType noiseType) {
    const auto entry = _camNoiseSettings.find(noiseType);
    if (entry == _camNoiseSettings.end())
        throw std::out_of_range(fmt::format("CameraManager: no camera noise setting for {0}.", EnumName(noiseType)));
    const CamNoiseSetting setting = entry->second;
    if (!_vcNoise) throw std::logic_error("CameraManager: the virtual camera has no noise stage.");
    _vcNoise->SetAmplitudeGain(setting.Amplitude);
    _vcNoise->SetFrequencyGain(setting.Frequency);
    // The rig may be gone when the wait ends (the scene ended meanwhile).
    const engine::Ref<engine::VirtualCamera> vcam{_vcam};
    // Past the wait only locals are touched, since the manager itself may be gone by then; the raw
    // noise pointer is used only after the check that the camera still exists.
    engine::CameraNoise* noise = _vcNoise;
    co_await engine::Delay(setting.Duration);
    if (!vcam) co_return;
    noise->SetAmplitudeGain(0.0f);
    noise->SetFrequencyGain(0.0f);
}

void CameraManager::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Link("_vcam", _vcam);
    // Emptied first, so that a repeated read keeps no entry of the earlier one.
    _camNoiseSettings.clear();
    for (const auto& [name, fields] : reader.Fields().Members("_camNoiseSettings")) {
        const NoiseType type = EnumFromName<NoiseType>(reader.Fields(), "_camNoiseSettings", name);
        CamNoiseSetting setting;
        setting.Duration = fields.Required<float>("Duration");
        setting.Amplitude = fields.Required<float>("Amplitude");
        setting.Frequency = fields.Required<float>("Frequency");
        if (setting.Duration < 0.0f) fields.Fail("Duration", "must not be negative");
        _camNoiseSettings[type] = setting;
    }
}
