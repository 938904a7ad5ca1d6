#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// The game's one random stream. Until SetSeed is called it starts from a fixed default seed, so a
// run repeats unless the app seeds it; the mapping from raw draws to values is our own, so a seed
// gives the same numbers with every standard library.
class Random {
public:
    Random() = delete;

    // The seed of the stream until SetSeed is called.
    static constexpr std::uint32_t DEFAULT_SEED = 5489u;

    static void SetSeed(std::uint32_t seed);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // Uniform in [min, maxExclusive) so it indexes containers directly; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform inside the unit ball (length <= 1).
    static Vector3 InsideUnitSphere();
};

}  // namespace engine
