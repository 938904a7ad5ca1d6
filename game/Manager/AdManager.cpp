/*
 * Drives banner, interstitial and rewarded ads through the SDK and logs what becomes of them.
 * Awake settles which ad-unit ids are used, and Start initialises the SDK, whose answer triggers
 * the first banner and interstitial loads. Full-screen ads arrive later through load callbacks,
 * which store the ad in its member and attach the logging handlers; until then the member is empty
 * and there is nothing to show. Each callback holds a weak handle to the component and does
 * nothing once it is gone.
 */
#include "Manager/AdManager.h"

#include <fmt/format.h>

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/object/Object.h"

namespace {

using engine::AdError;
using engine::AdValue;
using engine::Log;

// The handlers keep no state: the same ones serve every ad of their kind.
void InterstitialPaid(const AdValue& value) {
    Log::Info(fmt::format("Interstitial ad paid {0} {1}.", value.Value, value.CurrencyCode));
}
void InterstitialImpression() { Log::Info("Interstitial ad recorded an impression."); }
void InterstitialClicked() { Log::Info("Interstitial ad was clicked."); }
void InterstitialOpened() { Log::Info("Interstitial ad full screen content opened."); }
void InterstitialClosed() { Log::Info("Interstitial ad full screen content closed."); }
void InterstitialFailed(const AdError& error) {
    Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
}

void RewardedPaid(const AdValue& value) {
    Log::Info(fmt::format("Rewarded ad paid {0} {1}.", value.Value, value.CurrencyCode));
}
void RewardedImpression() { Log::Info("Rewarded ad recorded an impression."); }
void RewardedClicked() { Log::Info("Rewarded ad was clicked."); }
void RewardedOpened() { Log::Info("Rewarded ad full screen content opened."); }
void RewardedClosed() { Log::Info("Rewarded ad full screen content closed."); }
void RewardedFailed(const AdError& error) {
    Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
}

// An ad without response info yields an empty string, so the callers can append the result without
// a check of their own.
std::string ResponseText(const engine::FullScreenAd& ad) {
    const engine::ResponseInfo* response = ad.GetResponseInfo();
    return response ? response->ToString() : std::string{};
}

}  // namespace

void AdManager::ReadEditorData(const engine::ComponentReader& reader) {
    reader.Value("dontDestroyOnLoad", dontDestroyOnLoad);
    reader.Value("ADSEnabled", ADSEnabled);
    reader.Value("TestAdsEnabled", TestAdsEnabled);
    reader.Value("bannerID", bannerID);
    reader.Value("interstitialID", interstitialID);
    reader.Value("rewardVideoID", rewardVideoID);
    reader.Value("_testBannerID", _testBannerID);
    reader.Value("_testInterstitialID", _testInterstitialID);
    reader.Value("_testRewardVideoID", _testRewardVideoID);
}

void AdManager::Awake() {
    Singleton<AdManager>::Awake();
    // The test ids overwrite the regular ones in place, so the load methods read the same three
    // fields in either mode. This has to happen before Start, whose callback begins the first
    // requests.
    if (TestAdsEnabled) {
        Log::Info("TEST ADS ENABLES USING TEST IDS");
        bannerID = _testBannerID;
        interstitialID = _testInterstitialID;
        rewardVideoID = _testRewardVideoID;
    }
}

void AdManager::Start() {
    // With ads off the SDK is never initialised from here, so neither the banner nor the
    // interstitial is loaded by this path.
    if (!ADSEnabled) return;
    // The SDK may answer after this component is gone; the weak handle tells.
    engine::Ref<AdManager> self{this};
    // The first loads wait for the SDK's answer instead of following the call directly. A rewarded
    // ad is not among them; it needs its own call to LoadRewardedAd.
    engine::MobileAds::Initialize([self](const engine::InitializationStatus&) {
        if (!self) return;
        self->LoadAdBanner();
        self->LoadInterstitialAd();
    });
}

void AdManager::RequestBannerView() {
    Log::Info("Creating banner view");
    // The member holds one banner at a time, so the old one is destroyed before its pointer is
    // replaced.
    if (_bannerView) DestroyAdBanner();
    const auto size =
        engine::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(engine::AdSize::FULL_WIDTH);
    _bannerView = std::make_unique<engine::BannerView>(bannerID, size, engine::AdPosition::Bottom);
}

void AdManager::DestroyAdBanner() {
    if (!_bannerView) return;
    Log::Info("Destroying banner ad.");
    // Destroy is called while the pointer still exists; the reset then lets LoadAdBanner see that
    // a new view is needed.
    _bannerView->Destroy();
    _bannerView.reset();
}

void AdManager::LoadAdBanner() {
    // Creates the view on first use or after DestroyAdBanner; an existing view is kept and simply
    // loads another ad.
    if (!_bannerView) RequestBannerView();
    const engine::AdRequest request;
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(request);
}

void AdManager::LoadInterstitialAd() {
    // The old ad goes before the new one is requested, so between this point and a successful
    // callback there is no interstitial, and a show request in that gap only logs an error.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    engine::Ref<AdManager> self{this};
    engine::InterstitialAd::Load(
        interstitialID, engine::AdRequest{},
        [self](std::shared_ptr<engine::InterstitialAd> ad, const engine::LoadAdError* error) {
            if (!self) return;
            // Either sign of failure is enough: a missing ad, or an error even if an ad came with
            // it. The member then stays empty, and no new attempt is made here.
            if (!ad || error) {
                Log::Error("interstitial ad failed to load an ad with error : " + (error ? error->ToString() : ""));
                return;
            }
            Log::Info("Interstitial ad loaded with response : " + ResponseText(*ad));
            // Sharing ownership keeps the ad alive after the callback returns, until the next load
            // resets the member.
            self->interstitialAd = ad;
            self->RegisterEventHandlers(*ad);
        });
}

void AdManager::ShowAdInterstitial() {
    // Counted before the readiness check, so requests that find no ad are included: two calls of
    // which one shows an ad still add 2.
    ++_showAdInterstitialRequests;
    if (interstitialAd && interstitialAd->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        interstitialAd->Show();
    } else {
        Log::Error("Interstitial ad is not ready yet.");
    }
}

void AdManager::LoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Log::Info("Loading the rewarded ad.");
    engine::Ref<AdManager> self{this};
    engine::RewardedAd::Load(rewardVideoID, engine::AdRequest{},
                             [self](std::shared_ptr<engine::RewardedAd> ad, const engine::LoadAdError* error) {
                                 if (!self) return;
                                 if (!ad || error) {
                                     Log::Error("Rewarded ad failed to load an ad with error : " +
                                                (error ? error->ToString() : ""));
                                     return;
                                 }
                                 Log::Info("Rewarded ad loaded with response : " + ResponseText(*ad));
                                 self->rewardedAd = ad;
                                 self->RegisterEventHandlersRewarded(*ad);
                             });
}

void AdManager::ShowRewardedAd() {
    // Unlike the interstitial, a rewarded ad that is absent or not ready is passed over without a
    // log line.
    if (!rewardedAd || !rewardedAd->CanShowAd()) return;
    // The reward is only logged. The lambda captures nothing, so it needs no weak handle to the
    // component.
    rewardedAd->Show([](const engine::Reward& reward) {
        Log::Info(fmt::format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.Type, reward.Amount));
    });
}

// The subscriptions are made on the ad object itself, so each newly loaded ad has to pass through
// here or its events go unlogged.
void AdManager::RegisterEventHandlers(engine::InterstitialAd& ad) {
    Log::Info("Interstitial Ads Callback Resgister");
    ad.OnAdPaid.Add<&InterstitialPaid>();
    ad.OnAdImpressionRecorded.Add<&InterstitialImpression>();
    ad.OnAdClicked.Add<&InterstitialClicked>();
    ad.OnAdFullScreenContentOpened.Add<&InterstitialOpened>();
    ad.OnAdFullScreenContentClosed.Add<&InterstitialClosed>();
    ad.OnAdFullScreenContentFailed.Add<&InterstitialFailed>();
}

// Same wiring as for the interstitial, but with the rewarded handlers, whose wording keeps the two
// kinds apart in the log.
void AdManager::RegisterEventHandlersRewarded(engine::RewardedAd& ad) {
    Log::Info("Rewarded Ads Callback Resgister");
    ad.OnAdPaid.Add<&RewardedPaid>();
    ad.OnAdImpressionRecorded.Add<&RewardedImpression>();
    ad.OnAdClicked.Add<&RewardedClicked>();
    ad.OnAdFullScreenContentOpened.Add<&RewardedOpened>();
    ad.OnAdFullScreenContentClosed.Add<&RewardedClosed>();
    ad.OnAdFullScreenContentFailed.Add<&RewardedFailed>();
}
