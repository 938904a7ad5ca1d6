#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/AdValue.h"
#include "engine/ads/LoadAdError.h"
#include "engine/ads/ResponseInfo.h"
#include "engine/core/Signal.h"

namespace engine {

// A banner of the running engine's ad service at a place on the screen. It shows itself as
// soon as a load fills it; destroying it (or the object) removes it from the screen.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    // The last filled answer's; none before.
    const ResponseInfo* GetResponseInfo() const { return _response ? &*_response : nullptr; }

    const std::string& AdUnitId() const { return _adUnitId; }
    std::uint64_t Id() const { return _id; }
    AdSize Size() const { return _size; }
    AdPosition Position() const { return _position; }
    bool IsLoaded() const { return _response.has_value(); }
    bool IsVisible() const { return IsLoaded() && !_hidden && !_destroyed; }
    bool IsDestroyed() const { return _destroyed; }

    Signal<> OnBannerAdLoaded;
    Signal<const LoadAdError&> OnBannerAdLoadFailed;
    Signal<const AdValue&> OnAdPaid;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;

private:
    std::string _adUnitId;
    AdSize _size;
    AdPosition _position;
    std::uint64_t _id = 0;
    std::optional<ResponseInfo> _response;
    bool _hidden = false;
    bool _destroyed = false;
};

}  // namespace engine
