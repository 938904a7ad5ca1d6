#pragma once

#include <memory>
#include <string>

#include "Utilities/Singleton.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

namespace engine {
class ComponentReader;
}

// The one component that talks to the advertising SDK, reached through its singleton base.
// At start, when ads are on, it initialises the SDK, then loads a banner and an interstitial;
// every outcome only becomes a log line.
class AdManager : public Singleton<AdManager> {
public:
    void ReadEditorData(const engine::ComponentReader& reader);

    // Singleton step, then the switch to the test ad units.
    void Awake() override;

    void RequestBannerView();
    void LoadAdBanner();
    void DestroyAdBanner();
    void LoadInterstitialAd();
    void ShowAdInterstitial();
    // Nothing in the game calls these; scene controls may.
    void LoadRewardedAd();
    void ShowRewardedAd();

    // What the ad manager holds, for the headless log and tests.
    const engine::BannerView* BannerView() const { return _bannerView.get(); }
    const engine::InterstitialAd* InterstitialAd() const { return interstitialAd.get(); }
    const engine::RewardedAd* RewardedAd() const { return rewardedAd.get(); }
    // The show requests that reached this ad manager.
    int ShowAdInterstitialRequests() const { return _showAdInterstitialRequests; }

    bool ADSEnabled = false;
    bool TestAdsEnabled = false;

private:
    void Start() override;
    void RegisterEventHandlers(engine::InterstitialAd& ad);
    void RegisterEventHandlersRewarded(engine::RewardedAd& ad);

    std::unique_ptr<engine::BannerView> _bannerView;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

public:
    // Ad-unit identifiers, set in the editor.
    std::string bannerID;
    std::string interstitialID;
    std::string rewardVideoID;

private:
    // The built-in test ad units, configuration of the scene.
    std::string _testBannerID;
    std::string _testInterstitialID;
    std::string _testRewardVideoID;
    int _showAdInterstitialRequests = 0;
};
