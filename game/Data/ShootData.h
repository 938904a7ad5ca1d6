#pragma once

#include "Utilities/IPoolableInitializationData.h"
#include "engine/math/Math.h"

// One fired bullet.
struct ShootData : IPoolableInitializationData {
    engine::Vector3 StartPosition{0.0f};
    engine::Quaternion StartRotation{0.0f, 0.0f, 0.0f, 0.0f};  // left all zero; nothing reads it
    engine::Vector3 Direction{0.0f};
    int Damage = 0;
    float Speed = 0.0f;
};
