/*
 * Declares the bullet types with fixed 32-bit numbers and their name lookup.
 */
#pragma once

#include <cstdint>
#include <string_view>

enum class BulletType : std::int32_t { Default = 0, Shotgun = 1 };

std::string_view EnumName(BulletType value);
