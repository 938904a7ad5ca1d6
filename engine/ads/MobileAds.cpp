/*
 * Simulates an advertising service on the engine's unscaled clock. Loads, clicks and full-screen
 * steps do not call the app directly: Deliver queues them in `_pending` with a due time and the
 * present frame, and LateStep runs those that have fallen due in a later frame.
 * ApplyBackgroundWork moves `_time` on before the frame's updates, so LateStep compares against
 * the current frame's time. `_shown` and `_shownUntil` track the one full-screen ad on the screen,
 * and Record notes each step for the activity log.
 */
#include "engine/ads/MobileAds.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Absorbs rounding from adding up frame times: a delivery due at 0.25 already runs at 0.2499995.
constexpr double TIME_TOLERANCE = 1e-6;
constexpr const char* ERROR_DOMAIN = "engine.ads";
constexpr int ERROR_CODE_INTERNAL = 0;
constexpr int ERROR_CODE_NO_FILL = 3;
constexpr const char* ADAPTER_NAME = "SimulatedAdapter";
// A full-screen ad's close button, in density-independent points: a finger's width, in the
// top right corner.
constexpr float CLOSE_BUTTON_SIZE = 48.0f;
constexpr float CLOSE_BUTTON_MARGIN = 8.0f;

bool AtTop(AdPosition position) {
    return position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
}
bool AtBottom(AdPosition position) {
    return position == AdPosition::Bottom || position == AdPosition::BottomLeft || position == AdPosition::BottomRight;
}
bool AtLeft(AdPosition position) { return position == AdPosition::TopLeft || position == AdPosition::BottomLeft; }
bool AtRight(AdPosition position) { return position == AdPosition::TopRight || position == AdPosition::BottomRight; }

}  // namespace

MobileAds& MobileAds::Current() { return Engine::Current().System<MobileAds>(); }

// For code that may run with no engine, such as the ads' Destroy and the banner's destructor;
// Current needs a running one.
MobileAds* MobileAds::Find() { return Engine::HasCurrent() ? &Current() : nullptr; }

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    MobileAds& ads = Current();
    ads.Record(AdActivityKind::Initialize, AdFormat::None, {}, 0);
    ads.Deliver(ads._configuration.InitializationLatency, [&ads, onComplete = std::move(onComplete)] {
        // Set before the app's callback, so the callback already finds the service initialised.
        ads._initialized = true;
        ads.Record(AdActivityKind::Initialized, AdFormat::None, {}, 0);
        if (onComplete) onComplete(InitializationStatus{ADAPTER_NAME, true});
    });
}

// Reseeding restarts the sequence of fill draws. Loads already requested keep the outcome and
// behaviour they were given, since those are copied when the request is made.
void MobileAds::Configure(AdsConfiguration configuration) {
    _configuration = std::move(configuration);
    _fillDraws.seed(_configuration.Seed);
}

std::vector<std::string> MobileAds::ActivityLines() const {
    std::vector<std::string> lines;
    lines.reserve(_activity.size());
    for (const AdActivity& activity : _activity) lines.push_back(activity.ToString());
    return lines;
}

std::vector<const BannerView*> MobileAds::VisibleBanners() const {
    std::vector<const BannerView*> visible;
    for (const BannerView* banner : _banners)
        if (banner->IsVisible()) visible.push_back(banner);
    return visible;
}

// The rectangle is in pixels with y growing upwards, so Bottom means y = 0. On a 1080x2400 screen
// of density 2.5, a 320x50 banner becomes 800x125: centred at x = (1080 - 800) / 2 = 140, with y =
// 0 at the bottom or 2275 at the top.
Rect MobileAds::PlaceOf(const BannerView& banner) const {
    if (!_screen) return {};
    const Vector2 screen{static_cast<float>(_screen->PixelWidth), static_cast<float>(_screen->PixelHeight)};
    const Vector2 points{static_cast<float>(banner.Size().Width), static_cast<float>(banner.Size().Height)};
    // Capped to the screen, which keeps the offsets below from going negative for a banner larger
    // than it.
    const Vector2 size = glm::min(glm::round(points * _screen->Density), screen);
    const AdPosition at = banner.Position();
    const float x = AtLeft(at) ? 0.0f : AtRight(at) ? screen.x - size.x : std::round((screen.x - size.x) * 0.5f);
    const float y = AtBottom(at) ? 0.0f : AtTop(at) ? screen.y - size.y : std::round((screen.y - size.y) * 0.5f);
    return {{x, y}, size};
}

Rect MobileAds::CloseButtonPlace() const {
    if (!_screen) return {};
    const float size = std::round(CLOSE_BUTTON_SIZE * _screen->Density);
    const float margin = std::round(CLOSE_BUTTON_MARGIN * _screen->Density);
    const Vector2 corner{static_cast<float>(_screen->PixelWidth), static_cast<float>(_screen->PixelHeight)};
    // At density 2 the button is 96 pixels wide with a margin of 16, so its lower left corner lies
    // 112 pixels in from the right and from the top.
    return {corner - Vector2{margin + size}, Vector2{size}};
}

double MobileAds::ShownAdTimeLeft() const { return _shown ? std::max(_shownUntil - _time, 0.0) : 0.0; }

bool MobileAds::Press(Vector2 screenPoint) {
    if (!_screen) return false;
    // A full-screen ad takes every press while it is up, so banners beneath it cannot be clicked.
    if (_shown) {
        if (CloseButtonPlace().Contains(screenPoint)) {
            CloseShownAd();
            return true;
        }
        // A press anywhere else counts as a click and restarts the countdown: the ad now stays a
        // full show duration from this moment.
        _shownUntil = _time + static_cast<double>(_shown->_behaviour.ShowDuration);
        std::shared_ptr<FullScreenAd> ad = _shown;
        Deliver(0.0f, [this, ad] {
            if (ad->_destroyed) return;
            Record(AdActivityKind::Clicked, ad->_format, ad->_adUnitId, ad->_id);
            ad->OnAdClicked.Call();
        });
        return true;
    }
    // Where visible banners overlap, the first in the list gets the click, and a press that hits
    // none returns false so the caller can tell it was not consumed.
    for (const BannerView* banner : _banners)
        if (banner->IsVisible() && PlaceOf(*banner).Contains(screenPoint)) {
            ClickBanner(*banner);
            return true;
        }
    return false;
}

// Moves only the ads' time, and a negative step counts as zero. A shown ad can run out here, but
// its closing, like any other delivery, still waits for LateStep.
void MobileAds::AdvanceWhilePaused(double seconds) {
    _time += std::max(seconds, 0.0);
    CloseShownAdWhenIdle();
}

void MobileAds::ApplyBackgroundWork() {
    // Advanced before the frame's updates, so that requests made during the frame count from it.
    _time += static_cast<double>(Engine::Current().GetClock().UnscaledDeltaTime());
}

void MobileAds::LateStep() {
    // Runs before the empty check, because a shown ad may run out while nothing is pending. The
    // close it queues carries this frame's number and so is delivered in a later frame.
    CloseShownAdWhenIdle();
    if (_pending.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    _due.clear();
    // Counts the deliveries that stay, which are packed to the front in their old order. With A,
    // B, C pending and only B due, A stays in place, C moves from slot 2 to slot 1 and `kept` ends
    // at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        Delivery& delivery = _pending[i];
        // Both tests must hold: a delivery with no delay asked for in frame 10 is already due by
        // time, yet runs in frame 11 at the earliest. This keeps a handler from being called
        // within the frame of the request.
        if (delivery.Frame < frame && _time + TIME_TOLERANCE >= delivery.Due)
            _due.push_back(std::move(delivery));
        else if (kept++ != i)
            _pending[kept - 1] = std::move(delivery);
    }
    // Cuts off the tail, whose entries have been moved out.
    _pending.resize(kept);
    // Soonest first; equal times keep the order they were asked in.
    std::stable_sort(_due.begin(), _due.end(), [](const Delivery& a, const Delivery& b) { return a.Due < b.Due; });
    // What a delivery asks for goes to `_pending` and comes in a later frame.
    std::vector<Delivery> due = std::move(_due);
    // Runs from a local list, since a callback may call Deliver or even Shutdown, which change the
    // member vectors.
    for (Delivery& delivery : due) delivery.Run();
    // Clearing frees the callbacks and what they hold; handing the vector back lets the next frame
    // reuse its storage.
    due.clear();
    _due = std::move(due);
}

void MobileAds::Shutdown() {
    // The callbacks hold the app's handlers; none may run once the scene goes.
    _shutDown = true;
    _pending.clear();
    _due.clear();
    _shown.reset();
}

void MobileAds::Record(AdActivityKind kind, AdFormat format, const std::string& adUnitId, std::uint64_t adId) {
    // A step recorded without an engine, such as a late Destroy, gets frame 0.
    const std::int64_t frame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    _activity.push_back({kind, format, adUnitId, adId, frame});
    if (_configuration.LogActivity) Log::Info(fmt::format("Ads: {}", _activity.back().ToString()));
}

void MobileAds::Deliver(float delay, std::function<void()> run) {
    if (_shutDown) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    // A negative delay counts as none. The due time is measured from `_time`, so 0.5 asked for at
    // 2.0 falls due at 2.5.
    _pending.push_back({_time + static_cast<double>(std::max(delay, 0.0f)), frame, std::move(run)});
}

void MobileAds::RequestLoad(AdFormat format, const std::string& adUnitId,
                            std::function<void(const LoadResult&)> deliver) {
    // The outcome is drawn at the request, not at the answer, so the order of requests alone
    // decides which draw each load gets.
    LoadResult result = DrawLoad(format, adUnitId);
    Record(AdActivityKind::LoadRequested, format, adUnitId, result.AdId);
    // Read before `result` is moved into the callback below.
    const float latency = result.Behaviour.LoadLatency;
    Deliver(latency, [this, format, adUnitId, result = std::move(result), deliver = std::move(deliver)] {
        // Only an ad without an error counts as Loaded; the faulty answers with both or with
        // neither are recorded as LoadFailed.
        Record(result.HasAd && !result.Error ? AdActivityKind::Loaded : AdActivityKind::LoadFailed, format, adUnitId,
               result.AdId);
        deliver(result);
    });
}

MobileAds::LoadResult MobileAds::DrawLoad(AdFormat format, const std::string& adUnitId) {
    LoadResult result;
    result.AdId = NextAdId();
    result.Behaviour = _configuration.BehaviourOf(adUnitId);
    result.Response = {fmt::format("sim-{}", ++_lastResponseId), adUnitId, ADAPTER_NAME,
                       _configuration.IsTestAdUnit(adUnitId)};
    auto fail = [&](AdError error) {
        LoadAdError loadError;
        // Assigns just the AdError part; the response is filled in separately.
        static_cast<AdError&>(loadError) = std::move(error);
        loadError.Response = result.Response;
        result.Error = std::move(loadError);
    };
    // A fill draw is taken for every load, so that one unit's failures do not shift another's fills.
    const double draw = static_cast<double>(_fillDraws()) / 4294967296.0;  // in [0, 1)
    // A configured error overrides the draw. Otherwise a FillRate of 1 fills every load, as the
    // draw stays below 1, and 0 fills none.
    if (result.Behaviour.LoadError)
        fail(*result.Behaviour.LoadError);
    else if (draw < result.Behaviour.FillRate)
        result.HasAd = true;
    else
        fail({ERROR_CODE_NO_FILL, ERROR_DOMAIN, fmt::format("No fill for the {} ad unit.", ToString(format))});

    // Applied last, so a fault reshapes whatever the draw gave. AdWithError turns a no-fill into
    // an ad that keeps the no-fill error and adds an internal error to a filled load; NoAdNoError
    // wipes both.
    switch (result.Behaviour.CallbackFault) {
        case LoadCallbackFault::None:
            break;
        case LoadCallbackFault::AdWithError:
            result.HasAd = true;
            if (!result.Error) fail({ERROR_CODE_INTERNAL, ERROR_DOMAIN, "Internal error."});
            break;
        case LoadCallbackFault::NoAdNoError:
            result.HasAd = false;
            result.Error.reset();
            break;
    }
    return result;
}

void MobileAds::RemoveBanner(const BannerView& banner) {
    _banners.erase(std::remove(_banners.begin(), _banners.end(), &banner), _banners.end());
}

// Gives null once the banner has left the list, which is how queued callbacks learn that it was
// freed.
BannerView* MobileAds::FindBanner(std::uint64_t adId) const {
    for (BannerView* banner : _banners)
        if (banner->Id() == adId) return banner;
    return nullptr;
}

void MobileAds::ClickBanner(const BannerView& banner) {
    // The click comes as the banner's other events do; a banner freed meanwhile gets nothing.
    Deliver(0.0f, [this, id = banner.Id()] {
        BannerView* clicked = FindBanner(id);
        if (!clicked || clicked->IsDestroyed()) return;
        Record(AdActivityKind::Clicked, AdFormat::Banner, clicked->AdUnitId(), id);
        clicked->OnAdClicked.Call();
    });
}

void MobileAds::PutOnScreen(std::shared_ptr<FullScreenAd> ad) {
    // Only one ad holds the screen, so the earlier one is closed first and still gets its closing
    // delivery.
    if (_shown) CloseShownAd();
    _shownUntil = _time + static_cast<double>(ad->_behaviour.ShowDuration);
    _shown = std::move(ad);
}

void MobileAds::LeaveScreen(const FullScreenAd& ad) {
    // Compared by identity, so destroying an ad that is not on the screen leaves the shown one
    // alone.
    if (_shown.get() == &ad) _shown.reset();
}

// The ad leaves the screen at once; its closing comes as its other events do.
void MobileAds::CloseShownAd() {
    // Callers must have checked that an ad is shown, since it is used without a test. Emptying
    // `_shown` now means a second press or the idle check cannot queue another close, while the
    // delivery keeps the ad alive until Close runs.
    std::shared_ptr<FullScreenAd> ad = std::move(_shown);
    _shown.reset();
    ad->_showing = false;
    Deliver(0.0f, [ad] { ad->Close(); });
}

void MobileAds::CloseShownAdWhenIdle() {
    if (_shown && _time + TIME_TOLERANCE >= _shownUntil) CloseShownAd();
}

}  // namespace engine
