/*
 * Gives ad formats their names, which end up in activity lines and no-fill messages; a value
 * outside the enumerators gives "Unknown".
 */
#include "engine/ads/AdFormat.h"

namespace engine {

std::string_view ToString(AdFormat format) {
    switch (format) {
        case AdFormat::None: return "None";
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

}  // namespace engine
