#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/LoadAdError.h"

namespace engine {

// A full-screen ad shown at a pause of the app.
class InterstitialAd final : public FullScreenAd {
public:
    // Receives the ad, or none, and the error, or none: a faulty answer may bring both or neither.
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;

    // Answers at the late step of a later frame, after the unit's load latency.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Opens on the next frame; showing an ad that cannot be shown fails through its event.
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace engine
