#pragma once

#include <optional>

#include "engine/math/Math.h"

// The one operation by which the game hurts a character.
class IDamagable {
public:
    virtual ~IDamagable() = default;

    // damage: hit points to take (a negative value heals); hitDirection: where the blow travels,
    // in world space; hitSpeed: the speed of what hit, when the caller gives one.
    virtual void TakeDamage(int damage, engine::Vector3 hitDirection, std::optional<float> hitSpeed = std::nullopt) = 0;

protected:
    IDamagable() = default;
    IDamagable(const IDamagable&) = default;
    IDamagable& operator=(const IDamagable&) = default;
};
