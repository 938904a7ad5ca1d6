#include "engine/ads/RewardedAd.h"

#include <utility>

#include "engine/ads/MobileAds.h"

namespace engine {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    MobileAds::Current().RequestLoad(
        AdFormat::Rewarded, adUnitId, [adUnitId, callback = std::move(callback)](const MobileAds::LoadResult& result) {
            std::shared_ptr<RewardedAd> ad;
            if (result.HasAd)
                ad.reset(new RewardedAd(AdFormat::Rewarded, adUnitId, result.AdId, result.Response, result.Behaviour));
            if (callback) callback(std::move(ad), result.Error ? &*result.Error : nullptr);
        });
}

void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
    // A reward callback is what makes this a rewarded showing; an empty one still counts.
    ShowContent(onReward ? std::move(onReward) : [](const Reward&) {});
}

}  // namespace engine
