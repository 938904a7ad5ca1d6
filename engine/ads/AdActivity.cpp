/*
 * Turns entries of the ad activity log into text, one line per entry. An entry that belongs to an
 * ad is written as kind, format and unit, while one of the service itself is the kind alone.
 */
#include "engine/ads/AdActivity.h"

#include <fmt/format.h>

namespace engine {

std::string_view ToString(AdActivityKind kind) {
    switch (kind) {
        case AdActivityKind::Initialize: return "Initialize";
        case AdActivityKind::Initialized: return "Initialized";
        case AdActivityKind::BannerCreated: return "BannerCreated";
        case AdActivityKind::LoadRequested: return "LoadRequested";
        case AdActivityKind::Loaded: return "Loaded";
        case AdActivityKind::LoadFailed: return "LoadFailed";
        case AdActivityKind::Shown: return "Shown";
        case AdActivityKind::ShowFailed: return "ShowFailed";
        case AdActivityKind::Clicked: return "Clicked";
        case AdActivityKind::Rewarded: return "Rewarded";
        case AdActivityKind::Closed: return "Closed";
        case AdActivityKind::Destroyed: return "Destroyed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; with no `default`
    // label, a compiler can warn when a new kind has no case.
    return "Unknown";
}

std::string AdActivity::ToString() const {
    // Without this branch an `Initialize` entry would read "Initialize None " with a trailing
    // space.
    if (Format == AdFormat::None) return std::string{engine::ToString(Kind)};
    return fmt::format("{} {} {}", engine::ToString(Kind), engine::ToString(Format), AdUnitId);
}

}  // namespace engine
