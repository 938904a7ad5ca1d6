/*
 * Loads interstitials through MobileAds and shows them with no reward callback, leaving the rest
 * to FullScreenAd.
 */
#include "engine/ads/InterstitialAd.h"

#include <utility>

#include "engine/ads/MobileAds.h"

namespace engine {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    MobileAds::Current().RequestLoad(
        AdFormat::Interstitial, adUnitId,
        [adUnitId, callback = std::move(callback)](const MobileAds::LoadResult& result) {
            std::shared_ptr<InterstitialAd> ad;
            if (result.HasAd)
                ad.reset(new InterstitialAd(AdFormat::Interstitial, adUnitId, result.AdId, result.Response,
                                            result.Behaviour));
            // The error pointer leads into the delivery's own result, so the callback must copy
            // what it wants to keep; a faulty answer can pass both arguments or neither.
            if (callback) callback(std::move(ad), result.Error ? &*result.Error : nullptr);
        });
}

void InterstitialAd::Show() { ShowContent(nullptr); }

}  // namespace engine
