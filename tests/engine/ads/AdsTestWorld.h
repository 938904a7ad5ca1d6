/*
 * Gives ad tests a real engine that moves when they tick it, so an ad answer or event can be
 * checked against an exact frame number. AdsTestWorld steps the engine, Load and LoadNow ask its
 * service for an ad and keep what the callback brought, and AdEventJournal turns the ad's later
 * events into text lines. Frame numbers come from the same engine clock throughout, so they can be
 * compared.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/ads/FullScreenAd.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/MobileAds.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace AdsTest {

inline constexpr float DT = 1.0f / 60.0f;

// An engine driven frame by frame, with its ad service.
struct AdsTestWorld {
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(DT);
    }
    // Rounds to the nearest frame because DT is not exact as a float: 0.5 gives 30 frames and 1.0f
    // - DT gives 59, where a plain cast could lose one.
    void RunFor(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / DT))); }
    std::int64_t Frame() { return engine.GetClock().FrameCount(); }

    engine::LogCapture log;
    engine::Engine engine;
    // Stays below engine, since members are built in order of declaration and the service is
    // looked up once the engine exists.
    engine::MobileAds& ads = engine::MobileAds::Current();
};

// Notes every event of a full-screen ad with the frame it came in.
struct AdEventJournal {
    explicit AdEventJournal(engine::Engine& engine) : Engine(&engine) {}

    // Registers this by address, so the journal must not move while the ad can raise events.
    // Rewarded is left out here; tests pass it through the callback of Show.
    void Attach(engine::FullScreenAd& ad) {
        ad.OnAdPaid.Add<&AdEventJournal::Paid>(this);
        ad.OnAdImpressionRecorded.Add<&AdEventJournal::Impression>(this);
        ad.OnAdClicked.Add<&AdEventJournal::Clicked>(this);
        ad.OnAdFullScreenContentOpened.Add<&AdEventJournal::Opened>(this);
        ad.OnAdFullScreenContentClosed.Add<&AdEventJournal::Closed>(this);
        ad.OnAdFullScreenContentFailed.Add<&AdEventJournal::Failed>(this);
    }
    void Note(const std::string& what) {
        Lines.push_back(fmt::format("{} @{}", what, Engine->GetClock().FrameCount()));
    }
    void Paid(const engine::AdValue& value) { Note(fmt::format("Paid {} {}", value.Value, value.CurrencyCode)); }
    void Impression() { Note("Impression"); }
    void Clicked() { Note("Clicked"); }
    void Opened() { Note("Opened"); }
    void Closed() { Note("Closed"); }
    void Failed(const engine::AdError& error) { Note(fmt::format("Failed {} {}", error.Code, error.Message)); }
    void Rewarded(const engine::Reward& reward) { Note(fmt::format("Rewarded {} {}", reward.Type, reward.Amount)); }

    engine::Engine* Engine;
    std::vector<std::string> Lines;
};

// What a load callback handed over.
template <typename Ad>
struct LoadAnswer {
    bool Called = false;
    std::int64_t Frame = 0;
    std::shared_ptr<Ad> AdObject;
    std::optional<engine::LoadAdError> Error;
};

template <typename Ad>
std::shared_ptr<LoadAnswer<Ad>> Load(AdsTestWorld& world, const std::string& adUnitId) {
    auto answer = std::make_shared<LoadAnswer<Ad>>();
    Ad::Load(adUnitId, engine::AdRequest{}, [answer, &world](std::shared_ptr<Ad> ad, const engine::LoadAdError* error) {
        answer->Called = true;
        answer->Frame = world.Frame();
        answer->AdObject = std::move(ad);
        if (error) answer->Error = *error;
    });
    return answer;
}

// Loads and waits for the answer.
template <typename Ad>
std::shared_ptr<Ad> LoadNow(AdsTestWorld& world, const std::string& adUnitId) {
    auto answer = Load<Ad>(world, adUnitId);
    // Gives up after 1000 frames, so a null result means either no ad or no answer in time.
    for (int frame = 0; !answer->Called && frame < 1000; ++frame) world.RunFrames(1);
    return answer->AdObject;
}

}  // namespace AdsTest
