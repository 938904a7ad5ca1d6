/*
 * Holds the player's aiming values, with defaults that stand until Read applies the asset's.
 */
#pragma once

#include <memory>

#include "engine/resources/AssetReader.h"

// Aiming.
class PlayerSettings {
public:
    float AimOffset = -8.36f;
    float LookNewTargetSpeed = 6.0f;
    float AimingProgressShootingThreshold = 0.8f;

    static std::unique_ptr<PlayerSettings> Read(const engine::AssetReader& reader);
};
