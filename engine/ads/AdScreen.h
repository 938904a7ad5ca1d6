#pragma once

#include <cmath>

namespace engine {

// A screen that shows the service's ads: its size in pixels and how many pixels make one
// density-independent point.
struct AdScreen {
    int PixelWidth = 0;
    int PixelHeight = 0;
    float Density = 1.0f;

    // In density-independent points.
    int Width() const { return static_cast<int>(std::lround(static_cast<float>(PixelWidth) / Density)); }
    int Height() const { return static_cast<int>(std::lround(static_cast<float>(PixelHeight) / Density)); }

    bool operator==(const AdScreen&) const = default;
};

}  // namespace engine
