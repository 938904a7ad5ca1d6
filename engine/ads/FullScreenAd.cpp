/*
 * Runs the single showing that a full-screen ad allows, as two deliveries queued with the ad
 * service: one opens the ad, the other grants a reward if there is one and closes it. Failures
 * also arrive as a delivery, so handlers never run inside the call that shows the ad. Since a
 * handler may call `Destroy`, the flag is tested again before each further event.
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

// Queued deliveries stay in the service's queue but do nothing once they see the flag, so a
// destroyed ad raises no closed event.
void FullScreenAd::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _showing = false;
    if (MobileAds* ads = MobileAds::Find()) ads->Record(AdActivityKind::Destroyed, _format, _adUnitId, _id);
}

void FullScreenAd::ShowContent(std::function<void(const Reward&)> onReward) {
    if (_destroyed) return;
    MobileAds& ads = MobileAds::Current();
    if (_showRequested) {
        Fail({ERROR_CODE_ALREADY_SHOWN, ERROR_DOMAIN, "The ad has already been shown."});
        return;
    }
    // Set before the configured error is looked at, so a failed showing uses the ad up too: the
    // next attempt reports that it was already shown.
    _showRequested = true;
    if (_behaviour.ShowError) {
        Fail(*_behaviour.ShowError);
        return;
    }
    // The deliveries hold the ad, so it lives until it has closed even when the app lets go.
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    // With a show duration of 0 both deliveries fall due at the same time; the service keeps the
    // order of requests for equal times, so opening must be queued first.
    ads.Deliver(0.0f, [&ads, self] {
        if (self->_destroyed) return;
        self->_showing = true;
        ads.Record(AdActivityKind::Shown, self->_format, self->_adUnitId, self->_id);
        self->OnAdFullScreenContentOpened.Call();
        if (self->_destroyed) return;
        self->OnAdImpressionRecorded.Call();
        if (self->_destroyed) return;
        self->OnAdPaid.Call(self->_behaviour.Revenue);
        if (self->_destroyed || !self->_behaviour.ViewerClicks) return;
        ads.Record(AdActivityKind::Clicked, self->_format, self->_adUnitId, self->_id);
        self->OnAdClicked.Call();
    });
    ads.Deliver(_behaviour.ShowDuration, [&ads, self, onReward = std::move(onReward)] {
        if (self->_destroyed) return;
        // An empty function means the ad grants nothing, and then no Rewarded entry is written
        // either.
        if (onReward) {
            ads.Record(AdActivityKind::Rewarded, self->_format, self->_adUnitId, self->_id);
            onReward(self->_behaviour.GrantedReward);
            if (self->_destroyed) return;
        }
        // Cleared before the closed event, so its handler already sees the ad as not showing.
        self->_showing = false;
        ads.Record(AdActivityKind::Closed, self->_format, self->_adUnitId, self->_id);
        self->OnAdFullScreenContentClosed.Call();
    });
}

// The activity entry is written at once, the event follows in a later frame. Needs the ad to be
// owned by a shared pointer, or `shared_from_this` throws.
void FullScreenAd::Fail(AdError error) {
    MobileAds& ads = MobileAds::Current();
    ads.Record(AdActivityKind::ShowFailed, _format, _adUnitId, _id);
    std::shared_ptr<FullScreenAd> self = shared_from_this();
    ads.Deliver(0.0f, [self, error = std::move(error)] {
        if (!self->_destroyed) self->OnAdFullScreenContentFailed.Call(error);
    });
}

}  // namespace engine
