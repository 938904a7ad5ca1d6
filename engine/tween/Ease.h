#pragma once

namespace engine {

// Easing curves of a tween: each maps progress 0..1 to an eased fraction with 0 -> 0 and 1 -> 1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InQuart,
    OutQuart,  // 1 - (1 - t)^4
    InOutQuart,
};

// The eased fraction at progress t; t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace engine
