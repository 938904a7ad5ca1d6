#pragma once

#include "Utilities/Singleton.h"

// The one component that talks to the advertising SDK, reached through its singleton base.
// The SDK's banner, interstitial and rewarded ads come later; until then a show request
// shows nothing.
class AdManager : public Singleton<AdManager> {
public:
    void ShowAdInterstitial();

    // Test seam: the show requests that reached this ad manager.
    int ShowAdInterstitialRequests() const { return _showAdInterstitialRequests; }

private:
    int _showAdInterstitialRequests = 0;
};
