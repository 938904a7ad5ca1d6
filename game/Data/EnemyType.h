/*
 * Defines the game's small enumerations and declares a name lookup for each.
 */
#pragma once

#include <cstdint>
#include <string_view>

enum class EnemyType : std::int32_t { Normal = 0, Elite = 1, Boss = 2 };
/* Starts at 1, so 0 has no name; EnemyData holds that 0 until a type is read. */
enum class EnemyAttackType : std::int32_t { Attack1 = 1, Attack2 = 2 };
enum class CharacterType : std::int32_t { Player = 0, Enemy = 1 };
enum class ParticleType : std::int32_t { Blood_Enemy = 0, Blood_Player = 1, Blood_Explosion = 2 };

std::string_view EnumName(EnemyType value);
std::string_view EnumName(EnemyAttackType value);
std::string_view EnumName(CharacterType value);
std::string_view EnumName(ParticleType value);
