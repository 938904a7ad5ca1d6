/*
 * Computes eased fractions from whole powers of the progress; Evaluate clamps first, so the
 * helpers only see 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {
namespace {
float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}
float In(float t, int n) { return Pow(t, n); }
float Out(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOut(float t, int n) { return t < 0.5f ? 0.5f * Pow(2.0f * t, n) : 1.0f - 0.5f * Pow(2.0f - 2.0f * t, n); }
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return In(t, 2);
        case Ease::OutQuad: return Out(t, 2);
        case Ease::InOutQuad: return InOut(t, 2);
        case Ease::InCubic: return In(t, 3);
        case Ease::OutCubic: return Out(t, 3);
        case Ease::InQuart: return In(t, 4);
        case Ease::OutQuart: return Out(t, 4);
        case Ease::InOutQuart: return InOut(t, 4);
    }
    return t;
}

}  // namespace engine
