/*
 * Drives a banner from loading to clicks through the ad service, which keeps a list of the banners
 * and delivers their answers later. A load's callback holds only the banner's id and looks it up
 * again when it runs, since the app may have freed the object. A filled answer stores the
 * response, which is what makes the banner count as loaded, and then raises its events in a fixed
 * order.
 */
#include "engine/ads/BannerView.h"

#include <utility>

#include "engine/ads/MobileAds.h"

namespace engine {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : _adUnitId(std::move(adUnitId)), _size(size), _position(position) {
    MobileAds& ads = MobileAds::Current();
    _id = ads.NextAdId();
    ads.AddBanner(*this);
    ads.Record(AdActivityKind::BannerCreated, AdFormat::Banner, _adUnitId, _id);
}

BannerView::~BannerView() {
    Destroy();
    // The list holds plain pointers, so the banner must leave it before its memory goes. Find
    // gives null without an engine, which lets a banner outlive it.
    if (MobileAds* ads = MobileAds::Find()) ads->RemoveBanner(*this);
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (_destroyed) return;
    MobileAds& ads = MobileAds::Current();
    const std::uint64_t id = _id;
    // The answer finds the banner by its id: a banner freed meanwhile gets nothing.
    ads.RequestLoad(AdFormat::Banner, _adUnitId, [&ads, id](const MobileAds::LoadResult& result) {
        BannerView* banner = ads.FindBanner(id);
        if (!banner || banner->_destroyed) return;
        // An error wins even when an ad came with it, and an answer with neither is reported as an
        // internal error with code 0.
        if (!result.HasAd || result.Error) {
            LoadAdError error =
                result.Error.value_or(LoadAdError{{0, "engine.ads", "Internal error."}, result.Response});
            banner->OnBannerAdLoadFailed.Call(error);
            return;
        }
        banner->_response = result.Response;
        if (!banner->_hidden) ads.Record(AdActivityKind::Shown, AdFormat::Banner, banner->_adUnitId, id);
        banner->OnBannerAdLoaded.Call();
        // Any handler may destroy or free the banner, so the pointer is compared with a fresh
        // lookup before it is read again.
        if (ads.FindBanner(id) != banner || banner->_destroyed) return;
        banner->OnAdImpressionRecorded.Call();
        if (ads.FindBanner(id) != banner || banner->_destroyed) return;
        banner->OnAdPaid.Call(result.Behaviour.Revenue);
        if (result.Behaviour.ViewerClicks && ads.FindBanner(id) == banner && !banner->_destroyed) {
            ads.Record(AdActivityKind::Clicked, AdFormat::Banner, banner->_adUnitId, id);
            banner->OnAdClicked.Call();
        }
    });
}

void BannerView::Show() {
    if (_destroyed || !_hidden) return;
    _hidden = false;
    // A banner not yet loaded records nothing here; the load's answer records Shown once it
    // arrives.
    if (IsLoaded()) MobileAds::Current().Record(AdActivityKind::Shown, AdFormat::Banner, _adUnitId, _id);
}

void BannerView::Hide() {
    if (_destroyed) return;
    _hidden = true;
}

void BannerView::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (MobileAds* ads = MobileAds::Find()) ads->Record(AdActivityKind::Destroyed, AdFormat::Banner, _adUnitId, _id);
}

}  // namespace engine
