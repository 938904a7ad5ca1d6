#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/ads/AdUnitBehaviour.h"

namespace engine {

class AssetReader;

// What the simulated advertising service answers: its latencies, the ad units it knows with
// their fill and failures, which units are test units, and the screen banners are sized for
// where no screen shows them.
struct AdsConfiguration {
    float InitializationLatency = 0.25f;  // seconds of unscaled time
    int ScreenWidth = 411;                // density-independent pixels
    int ScreenHeight = 891;
    std::uint32_t Seed = 1;               // of the fill draws, so a run repeats
    bool LogActivity = false;             // writes what the service does to the engine's log
    std::unordered_set<std::string> TestAdUnitIds;
    std::unordered_map<std::string, AdUnitBehaviour> AdUnits;
    AdUnitBehaviour DefaultBehaviour;     // for units not listed

    const AdUnitBehaviour& BehaviourOf(const std::string& adUnitId) const;
    bool IsTestAdUnit(const std::string& adUnitId) const { return TestAdUnitIds.contains(adUnitId); }

    // Reads the editor's or an asset's description; a bad field is an error naming it.
    static AdsConfiguration Read(const AssetReader& reader);
};

}  // namespace engine
