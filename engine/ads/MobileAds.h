#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdActivity.h"
#include "engine/ads/AdScreen.h"
#include "engine/ads/AdsConfiguration.h"
#include "engine/ads/InitializationStatus.h"
#include "engine/ads/LoadAdError.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class BannerView;
class FullScreenAd;

// The platform's advertising service, simulated: it answers initialisation, loads and shows
// as its configuration says. Every callback and event comes at the late step (6) of a later
// frame than the call that caused it, on the main thread; latencies count unscaled seconds.
// What it did is kept in its activity list (and written to the log when configured).
//
// Where a screen shows its ads, the viewer there closes a full-screen ad, or it closes by itself
// once the viewer has left it alone for its unit's show duration; elsewhere a simulated viewer
// watches it for that long and closes it.
class MobileAds final : public EngineSystem {
public:
    // The running engine's service.
    static MobileAds& Current();
    // The running engine's service, or none outside an engine.
    static MobileAds* Find();

    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);

    // Replaces the configuration; later requests answer by it and the fill draws start over.
    void Configure(AdsConfiguration configuration);
    const AdsConfiguration& Configuration() const { return _configuration; }

    bool IsInitialized() const { return _initialized; }

    const std::vector<AdActivity>& Activity() const { return _activity; }
    std::vector<std::string> ActivityLines() const;
    std::size_t PendingCallbacks() const { return _pending.size(); }
    std::vector<const BannerView*> VisibleBanners() const;
    const std::vector<BannerView*>& Banners() const { return _banners; }

    // Given by what draws the ads, before it draws them; none where nothing shows them.
    void SetScreen(std::optional<AdScreen> screen) { _screen = screen; }
    const std::optional<AdScreen>& Screen() const { return _screen; }
    // In density-independent points: the screen's, else the configured one's.
    int ScreenWidth() const { return _screen ? _screen->Width() : _configuration.ScreenWidth; }
    int ScreenHeight() const { return _screen ? _screen->Height() : _configuration.ScreenHeight; }

    // Places on the screen, in pixels from its bottom-left corner; empty without a screen.
    Rect PlaceOf(const BannerView& banner) const;
    Rect CloseButtonPlace() const;
    // The full-screen ad on the screen, over everything else.
    const FullScreenAd* ShownAd() const { return _shown.get(); }
    // Unscaled seconds until the shown ad closes by itself.
    double ShownAdTimeLeft() const;

    // The viewer presses the screen at a point in pixels: the shown ad's close button closes it,
    // the rest of it or a banner is clicked. False when no ad is there to take the press.
    bool Press(Vector2 screenPoint);
    // Time passes on the platform while the app does not run frames, as when it is paused
    // under a full-screen ad; what comes due is delivered at the next frame's late step.
    void AdvanceWhilePaused(double seconds);

    int Order() const override { return 30; }
    void ApplyBackgroundWork() override;
    void LateStep() override;
    void Shutdown() override;

    // What a load answers, drawn when it is asked.
    struct LoadResult {
        std::uint64_t AdId = 0;
        bool HasAd = false;
        std::optional<LoadAdError> Error;
        ResponseInfo Response;
        AdUnitBehaviour Behaviour;
    };

private:
    friend class BannerView;
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;

    struct Delivery {
        double Due;
        std::int64_t Frame;
        std::function<void()> Run;
    };

    std::uint64_t NextAdId() { return ++_lastAdId; }
    void Record(AdActivityKind kind, AdFormat format, const std::string& adUnitId, std::uint64_t adId);
    // Runs `run` at the late step of a later frame, `delay` unscaled seconds from now at the soonest.
    void Deliver(float delay, std::function<void()> run);
    // Draws the answer now and hands it to `deliver` after the unit's load latency.
    void RequestLoad(AdFormat format, const std::string& adUnitId, std::function<void(const LoadResult&)> deliver);
    LoadResult DrawLoad(AdFormat format, const std::string& adUnitId);

    void AddBanner(BannerView& banner) { _banners.push_back(&banner); }
    void RemoveBanner(const BannerView& banner);
    BannerView* FindBanner(std::uint64_t adId) const;
    void ClickBanner(const BannerView& banner);

    // A full-screen ad opens on the screen, over the one there before, which closes.
    void PutOnScreen(std::shared_ptr<FullScreenAd> ad);
    void LeaveScreen(const FullScreenAd& ad);
    void CloseShownAd();
    void CloseShownAdWhenIdle();

    AdsConfiguration _configuration;
    std::mt19937 _fillDraws{_configuration.Seed};
    double _time = 0.0;
    bool _initialized = false;
    bool _shutDown = false;
    std::uint64_t _lastAdId = 0;
    std::uint64_t _lastResponseId = 0;
    std::vector<Delivery> _pending;
    std::vector<Delivery> _due;  // kept to reuse its storage from frame to frame
    std::vector<AdActivity> _activity;
    std::vector<BannerView*> _banners;
    std::optional<AdScreen> _screen;
    std::shared_ptr<FullScreenAd> _shown;
    double _shownUntil = 0.0;  // when the shown ad closes unless the viewer acts
};

}  // namespace engine
