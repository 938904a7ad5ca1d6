#include "engine/math/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{Random::DEFAULT_SEED};
    return generator;
}

}  // namespace

void Random::SetSeed(std::uint32_t seed) { Generator().seed(seed); }

float Random::Value() {
    // Dividing by the largest draw, not 2^32, puts 1 inside the range.
    constexpr double largest = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(Generator()()) / largest);
}

float Random::Range(float min, float max) {
    // std::lerp is exact at both ends and monotonic, so the result never leaves [min, max].
    return std::lerp(min, max, Value());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Reject the low draws that would make some remainders more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    auto draw = static_cast<std::uint32_t>(Generator()());
    while (draw < threshold) draw = static_cast<std::uint32_t>(Generator()());
    return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

Vector3 Random::InsideUnitSphere() {
    // Rejection from the enclosing cube keeps the density uniform without trig or cube roots.
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Math::SqrMagnitude(p) <= 1.0f) return p;
    }
}

}  // namespace engine
