/*
 * Simulates an advertising service on the engine's unscaled clock. Loads, showings and
 * initialisation become deliveries, callbacks with a due time, queued in `_pending`. Each frame
 * `ApplyBackgroundWork` advances the time first, and `LateStep` later runs what has fallen due, so
 * an answer never arrives in the frame that asked for it. The outcome of a load is drawn when it
 * is requested, from a seeded generator, and steps are noted in the activity log as they happen.
 */
#include "engine/ads/MobileAds.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/ads/BannerView.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Summed frame times can fall just short of a due time: fifty frames of 0.01f give about
// 0.49999999, which must still count as 0.5.
constexpr double TIME_TOLERANCE = 1e-6;
constexpr const char* ERROR_DOMAIN = "engine.ads";
constexpr int ERROR_CODE_INTERNAL = 0;
constexpr int ERROR_CODE_NO_FILL = 3;
constexpr const char* ADAPTER_NAME = "SimulatedAdapter";
}  // namespace

MobileAds& MobileAds::Current() { return Engine::Current().System<MobileAds>(); }

// For code that may run after the engine is gone, such as destructors; `Current` needs a running
// engine.
MobileAds* MobileAds::Find() { return Engine::HasCurrent() ? &Current() : nullptr; }

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    MobileAds& ads = Current();
    ads.Record(AdActivityKind::Initialize, AdFormat::None, {}, 0);
    ads.Deliver(ads._configuration.InitializationLatency, [&ads, onComplete = std::move(onComplete)] {
        ads._initialized = true;
        ads.Record(AdActivityKind::Initialized, AdFormat::None, {}, 0);
        if (onComplete) onComplete(InitializationStatus{ADAPTER_NAME, true});
    });
}

// Seeding again restarts the fill draws, so the same requests get the same fills. Loads already
// requested keep the behaviour copied when they were drawn.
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

// The pointers are not owned and last only as long as their banners.
std::vector<const BannerView*> MobileAds::VisibleBanners() const {
    std::vector<const BannerView*> visible;
    for (const BannerView* banner : _banners)
        if (banner->IsVisible()) visible.push_back(banner);
    return visible;
}

void MobileAds::ApplyBackgroundWork() {
    // Advanced before the frame's updates, so that requests made during the frame count from it.
    _time += static_cast<double>(Engine::Current().GetClock().UnscaledDeltaTime());
}

void MobileAds::LateStep() {
    if (_pending.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    _due.clear();
    std::size_t kept = 0;
    // Splits the queue in place: due deliveries move out and the rest close up in their old order.
    // With A and C due out of A, B, C, D, B moves to slot 0 and D to slot 1, and `kept` ends at 2.
    // The index test avoids moving an element onto itself.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        Delivery& delivery = _pending[i];
        // The frame test holds back a delay of 0 until the next frame, even though its time has
        // already come.
        if (delivery.Frame < frame && _time + TIME_TOLERANCE >= delivery.Due)
            _due.push_back(std::move(delivery));
        else if (kept++ != i)
            _pending[kept - 1] = std::move(delivery);
    }
    _pending.resize(kept);
    // Soonest first; equal times keep the order they were asked in.
    std::stable_sort(_due.begin(), _due.end(), [](const Delivery& a, const Delivery& b) { return a.Due < b.Due; });
    // What a delivery asks for goes to `_pending` and comes in a later frame.
    std::vector<Delivery> due = std::move(_due);
    // Runs from a local list, so callbacks can add to `_pending` without disturbing this loop.
    for (Delivery& delivery : due) delivery.Run();
    // Drops the callbacks, and with them any ads they held, then hands the emptied buffer back so
    // its capacity is used again next time.
    due.clear();
    _due = std::move(due);
}

void MobileAds::Shutdown() {
    // The callbacks hold the app's handlers; none may run once the scene goes.
    _shutDown = true;
    // Clearing also releases the ads that waiting deliveries kept alive.
    _pending.clear();
    _due.clear();
}

void MobileAds::Record(AdActivityKind kind, AdFormat format, const std::string& adUnitId, std::uint64_t adId) {
    // Entries written with no engine current carry frame 0.
    const std::int64_t frame = Engine::HasCurrent() ? Engine::Current().GetClock().FrameCount() : 0;
    _activity.push_back({kind, format, adUnitId, adId, frame});
    if (_configuration.LogActivity) Log::Info(fmt::format("Ads: {}", _activity.back().ToString()));
}

void MobileAds::Deliver(float delay, std::function<void()> run) {
    // After shutdown a request is dropped silently, and its callback never runs.
    if (_shutDown) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    // With `_time` at 2.0, a delay of 0.5 falls due at 2.5; a negative delay counts as 0.
    _pending.push_back({_time + static_cast<double>(std::max(delay, 0.0f)), frame, std::move(run)});
}

void MobileAds::RequestLoad(AdFormat format, const std::string& adUnitId,
                            std::function<void(const LoadResult&)> deliver) {
    // Drawn now rather than on delivery, so fills depend on the order of requests and not on
    // latencies.
    LoadResult result = DrawLoad(format, adUnitId);
    Record(AdActivityKind::LoadRequested, format, adUnitId, result.AdId);
    const float latency = result.Behaviour.LoadLatency;
    Deliver(latency, [this, format, adUnitId, result = std::move(result), deliver = std::move(deliver)] {
        // Both faulty answers are logged as LoadFailed: one has an error beside its ad, the other
        // has no ad.
        Record(result.HasAd && !result.Error ? AdActivityKind::Loaded : AdActivityKind::LoadFailed, format, adUnitId,
               result.AdId);
        deliver(result);
    });
}

// Decides a load in two steps: first the normal outcome from the configured error or the fill
// draw, then the callback fault, which may bend it into an answer with both an ad and an error or
// with neither.
MobileAds::LoadResult MobileAds::DrawLoad(AdFormat format, const std::string& adUnitId) {
    LoadResult result;
    result.AdId = NextAdId();
    result.Behaviour = _configuration.BehaviourOf(adUnitId);
    result.Response = {fmt::format("sim-{}", ++_lastResponseId), adUnitId, ADAPTER_NAME,
                       _configuration.IsTestAdUnit(adUnitId)};
    auto fail = [&](AdError error) {
        LoadAdError loadError;
        static_cast<AdError&>(loadError) = std::move(error);
        loadError.Response = result.Response;
        result.Error = std::move(loadError);
    };
    // A fill draw is taken for every load, so that one unit's failures do not shift another's fills.
    const double draw = static_cast<double>(_fillDraws()) / 4294967296.0;  // in [0, 1)
    // A configured error beats any fill rate. Otherwise the comparison is strict, so a rate of 0
    // never fills and 1 always does; a raw draw of 1073741824 gives 0.25, which misses a rate of
    // 0.25.
    if (result.Behaviour.LoadError)
        fail(*result.Behaviour.LoadError);
    else if (draw < result.Behaviour.FillRate)
        result.HasAd = true;
    else
        fail({ERROR_CODE_NO_FILL, ERROR_DOMAIN, fmt::format("No fill for the {} ad unit.", ToString(format))});

    switch (result.Behaviour.CallbackFault) {
        case LoadCallbackFault::None:
            break;
        case LoadCallbackFault::AdWithError:
            result.HasAd = true;
            // An error already set, such as no fill, is kept; only a filled load needs one made
            // up.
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

// A banner that was destroyed but not yet freed is still found, so callers must check its flag as
// well as for null.
BannerView* MobileAds::FindBanner(std::uint64_t adId) const {
    for (BannerView* banner : _banners)
        if (banner->Id() == adId) return banner;
    return nullptr;
}

}  // namespace engine
