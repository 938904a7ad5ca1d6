#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdError.h"
#include "engine/ads/AdFormat.h"
#include "engine/ads/AdUnitBehaviour.h"
#include "engine/ads/AdValue.h"
#include "engine/ads/ResponseInfo.h"
#include "engine/ads/Reward.h"
#include "engine/core/Signal.h"

namespace engine {

// What interstitial and rewarded ads share: one showing, its events, destroying.
// An ad is made only by its kind's load and is held through a shared pointer.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, neither shown nor destroyed.
    bool CanShowAd() const { return !_showRequested && !_destroyed; }
    // Its events stop; a showing ad leaves the screen.
    void Destroy();
    const ResponseInfo* GetResponseInfo() const { return _response ? &*_response : nullptr; }

    const std::string& AdUnitId() const { return _adUnitId; }
    AdFormat Format() const { return _format; }
    bool IsShowing() const { return _showing; }

    Signal<const AdValue&> OnAdPaid;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;
    Signal<> OnAdFullScreenContentOpened;
    Signal<> OnAdFullScreenContentClosed;
    Signal<const AdError&> OnAdFullScreenContentFailed;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId, std::uint64_t id, ResponseInfo response,
                 AdUnitBehaviour behaviour);

    // Opens the ad on the next frame; it closes after the unit's show duration, or on a screen
    // when its viewer closes it. A rewarded ad grants its reward just before closing.
    void ShowContent(std::function<void(const Reward&)> onReward);

private:
    friend class MobileAds;

    void Open(bool onScreen);
    void Close();
    void Fail(AdError error);

    AdFormat _format;
    std::string _adUnitId;
    std::uint64_t _id;
    std::optional<ResponseInfo> _response;
    AdUnitBehaviour _behaviour;
    std::function<void(const Reward&)> _onReward;
    bool _showRequested = false;
    bool _showing = false;
    bool _destroyed = false;
};

}  // namespace engine
