#include "engine/presentation/CameraNoise.h"

#include <cmath>

namespace engine {
namespace {
constexpr double TWO_PI = 6.283185307179586;
// An off-harmonic second octave and per-axis phases keep the axes from moving in step.
constexpr double OCTAVE_RATIO = 2.137;
constexpr float FIRST_WEIGHT = 0.7f;
constexpr float SECOND_WEIGHT = 0.3f;

float Wobble(double phase, float frequency, double shift) {
    const double angle = TWO_PI * static_cast<double>(frequency) * phase + shift;
    return FIRST_WEIGHT * static_cast<float>(std::sin(angle)) +
           SECOND_WEIGHT * static_cast<float>(std::sin(OCTAVE_RATIO * angle + 1.7));
}
}  // namespace

Vector3 CameraNoise::Offset() const {
    const Vector3 wave{Wobble(_phase, _frequency.x, 0.0), Wobble(_phase, _frequency.y, 2.1),
                       Wobble(_phase, _frequency.z, 4.2)};
    return _amplitudeGain * _amplitude * wave;
}

}  // namespace engine
