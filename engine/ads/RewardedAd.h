#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/LoadAdError.h"
#include "engine/ads/Reward.h"

namespace engine {

// A full-screen ad that grants its viewer a reward once watched.
class RewardedAd final : public FullScreenAd {
public:
    // Receives the ad, or none, and the error, or none: a faulty answer may bring both or neither.
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;

    // Answers at the late step of a later frame, after the unit's load latency.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Opens on the next frame; `onReward` comes just before the ad closes.
    void Show(std::function<void(const Reward&)> onReward);

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace engine
