/*
 * Names the kinds of ad, with `None` for entries without one.
 */
#pragma once

#include <string_view>

namespace engine {

enum class AdFormat { None, Banner, Interstitial, Rewarded };

std::string_view ToString(AdFormat format);

}  // namespace engine
