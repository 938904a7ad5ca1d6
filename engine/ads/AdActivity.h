#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ads/AdFormat.h"

namespace engine {

enum class AdActivityKind {
    Initialize,     // the app asked to initialise
    Initialized,    // the completion was delivered
    BannerCreated,  // a banner view was made
    LoadRequested,
    Loaded,
    LoadFailed,
    Shown,          // a banner appeared, a full-screen ad opened
    ShowFailed,
    Clicked,
    Rewarded,
    Closed,
    Destroyed,
};

std::string_view ToString(AdActivityKind kind);

// One thing the simulated service did, in the order it did it.
struct AdActivity {
    AdActivityKind Kind = AdActivityKind::Initialize;
    AdFormat Format = AdFormat::None;
    std::string AdUnitId;
    std::uint64_t AdId = 0;  // 0 for the service itself
    std::int64_t Frame = 0;

    // "Loaded Interstitial unit-id"; the service's own steps name no format or unit.
    std::string ToString() const;
};

}  // namespace engine
