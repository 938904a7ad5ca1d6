#pragma once

// Aiming.
class PlayerSettings {
public:
    float AimOffset = -8.36f;
    float LookNewTargetSpeed = 6.0f;
    float AimingProgressShootingThreshold = 0.8f;
};
