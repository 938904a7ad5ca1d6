/*
 * Sizes an anchored adaptive banner from the screen that the current MobileAds reports, so a
 * running engine is needed.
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
    const MobileAds& ads = MobileAds::Current();
    const int screenWidth = ads.ScreenWidth();
    const int bannerWidth = width == FULL_WIDTH ? screenWidth : std::clamp(width, 0, screenWidth);
    const bool landscape = screenWidth > ads.ScreenHeight();
    // In portrait at 411x891 a full-width banner takes 0.15 * 411 = 61.65, rounded to 62; a 320
    // wide one gives 48 and is raised to 50.
    const int base = landscape ? ads.ScreenHeight() : bannerWidth;
    const int height = static_cast<int>(std::lround(ADAPTIVE_HEIGHT_SHARE * base));
    return {bannerWidth, std::clamp(height, MIN_ADAPTIVE_HEIGHT, MAX_ADAPTIVE_HEIGHT)};
}

}  // namespace engine
