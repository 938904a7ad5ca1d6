/*
 * Takes a full-screen ad through its single showing: request, opening, optional reward and
 * closing, with its events raised from deliveries queued in MobileAds. With a screen attached,
 * MobileAds holds the ad and decides when it closes; without one, a second delivery timed by the
 * show duration closes it. Destroying the ad silences whatever is still queued, because each
 * queued step tests `_destroyed` first.
 */
#include "engine/ads/FullScreenAd.h"

#include <utility>

#include "engine/ads/MobileAds.h"

namespace engine {
namespace {
constexpr const char* ERROR_DOMAIN = "engine.ads";
constexpr int ERROR_CODE_ALREADY_SHOWN = 1;
}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, std::uint64_t id, ResponseInfo response,
                           AdUnitBehaviour behaviour)
    : _format(format),
      _adUnitId(std::move(adUnitId)),
      _id(id),
      _response(std::move(response)),
      _behaviour(std::move(behaviour)) {}

void FullScreenAd::Destroy() {
    // Repeated calls do nothing. The ad leaves the screen without passing through Close, so
    // neither a reward nor a closed event follows.
    if (_destroyed) return;
    _destroyed = true;
    _showing = false;
    if (MobileAds* ads = MobileAds::Find()) {
        ads->LeaveScreen(*this);
        ads->Record(AdActivityKind::Destroyed, _format, _adUnitId, _id);
    }
}

void FullScreenAd::ShowContent(std::function<void(const Reward&)> onReward) {
    if (_destroyed) return;
    MobileAds& ads = MobileAds::Current();
    if (_showRequested) {
        Fail({ERROR_CODE_ALREADY_SHOWN, ERROR_DOMAIN, "The ad has already been shown."});
        return;
    }
    // Set before the configured error is looked at, so a show that fails also uses the ad up and a
    // second try reports it as already shown.
    _showRequested = true;
    if (_behaviour.ShowError) {
        Fail(*_behaviour.ShowError);
        return;
    }
    _onReward = std::move(onReward);
    // The deliveries hold the ad, so it lives until it has closed even when the app lets go.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    // Read once and handed to Open, so that both steps agree on who closes the ad even if the
    // screen changes before the next frame.
    const bool onScreen = ads.Screen().has_value();
    ads.Deliver(0.0f, [self, onScreen] { self->Open(onScreen); });
    // Queued after Open on purpose: with a show duration of 0 both fall due at the same time, and
    // the queue keeps equal times in the order asked.
    if (!onScreen) ads.Deliver(_behaviour.ShowDuration, [self] { self->Close(); });
}

// On a screen the viewer there acts; elsewhere the simulated one clicks as configured.
void FullScreenAd::Open(bool onScreen) {
    if (_destroyed) return;
    MobileAds& ads = MobileAds::Current();
    _showing = true;
    ads.Record(AdActivityKind::Shown, _format, _adUnitId, _id);
    if (onScreen) ads.PutOnScreen(shared_from_this());
    OnAdFullScreenContentOpened.Call();
    // Each handler may destroy the ad, so the flag is tested again before the next event.
    if (_destroyed) return;
    OnAdImpressionRecorded.Call();
    if (_destroyed) return;
    OnAdPaid.Call(_behaviour.Revenue);
    if (_destroyed || onScreen || !_behaviour.ViewerClicks) return;
    ads.Record(AdActivityKind::Clicked, _format, _adUnitId, _id);
    OnAdClicked.Call();
}

void FullScreenAd::Close() {
    if (_destroyed) return;
    MobileAds& ads = MobileAds::Current();
    // The reward comes while the ad still counts as showing and before the closed event; a reward
    // handler that destroys the ad suppresses that event.
    if (_onReward) {
        ads.Record(AdActivityKind::Rewarded, _format, _adUnitId, _id);
        _onReward(_behaviour.GrantedReward);
        if (_destroyed) return;
    }
    _showing = false;
    ads.Record(AdActivityKind::Closed, _format, _adUnitId, _id);
    OnAdFullScreenContentClosed.Call();
}

void FullScreenAd::Fail(AdError error) {
    MobileAds& ads = MobileAds::Current();
    ads.Record(AdActivityKind::ShowFailed, _format, _adUnitId, _id);
    // The delivery shares ownership, so the failure event still arrives if the app drops the ad
    // right after the call.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    ads.Deliver(0.0f, [self, error = std::move(error)] {
        if (!self->_destroyed) self->OnAdFullScreenContentFailed.Call(error);
    });
}

}  // namespace engine
