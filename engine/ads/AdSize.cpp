/*
 * Computes adaptive banner sizes from the screen that the running engine's ad configuration
 * describes, so an engine must be current.
 */
#include "engine/ads/AdSize.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/MobileAds.h"

namespace engine {
namespace {
constexpr double ADAPTIVE_HEIGHT_SHARE = 0.15;
constexpr int MIN_ADAPTIVE_HEIGHT = 50;
constexpr int MAX_ADAPTIVE_HEIGHT = 90;
}  // namespace

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    const AdsConfiguration& screen = MobileAds::Current().Configuration();
    // A negative width other than FULL_WIDTH becomes 0.
    const int bannerWidth = width == FULL_WIDTH ? screen.ScreenWidth : std::clamp(width, 0, screen.ScreenWidth);
    const bool landscape = screen.ScreenWidth > screen.ScreenHeight;
    const int base = landscape ? screen.ScreenHeight : bannerWidth;
    // On a 411x891 screen the full width gives 61.65, rounded to 62; a width of 200 gives 30,
    // raised to 50.
    const int height = static_cast<int>(std::lround(ADAPTIVE_HEIGHT_SHARE * base));
    return {bannerWidth, std::clamp(height, MIN_ADAPTIVE_HEIGHT, MAX_ADAPTIVE_HEIGHT)};
}

}  // namespace engine
