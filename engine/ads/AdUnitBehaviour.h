#pragma once

#include <optional>

#include "engine/ads/AdError.h"
#include "engine/ads/AdValue.h"
#include "engine/ads/Reward.h"

namespace engine {

// A faulty answer of the service that a well-made app must still survive.
enum class LoadCallbackFault {
    None,         // an ad or an error, never both
    AdWithError,  // the ad arrives together with an error
    NoAdNoError,  // neither an ad nor an error arrives
};

// How the simulated service answers for one ad unit. Latencies are seconds of unscaled time:
// ads are the platform's, and they keep loading while the game is paused by a zero time scale.
struct AdUnitBehaviour {
    double FillRate = 1.0;                  // share of loads filled; the others fail with no fill
    float LoadLatency = 0.5f;               // from a load to its callback
    std::optional<AdError> LoadError{};     // every load fails with this error
    LoadCallbackFault CallbackFault = LoadCallbackFault::None;
    std::optional<AdError> ShowError{};     // every show fails to open with this error
    float ShowDuration = 5.0f;              // from opening a full-screen ad to its closing
    bool ViewerClicks = false;              // the simulated viewer clicks every ad shown
    AdValue Revenue{1000, "USD"};           // paid with every impression
    Reward GrantedReward{"Reward", 1.0};    // what a watched rewarded ad grants
};

}  // namespace engine
