#pragma once

namespace engine {

// The size of a banner in density-independent pixels.
struct AdSize {
    // Asks for the whole width of the screen.
    static constexpr int FULL_WIDTH = -1;

    int Width = 0;
    int Height = 0;

    // The anchored adaptive size for the present orientation of the screen that shows the ads
    // (or the configured one): the width given (the screen's for FULL_WIDTH, at most the
    // screen's) and 15% of that width in portrait, of the screen's height in landscape, kept
    // within 50..90.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    bool operator==(const AdSize&) const = default;
};

}  // namespace engine
