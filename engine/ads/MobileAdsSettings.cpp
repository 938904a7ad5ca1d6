/*
 * Keeps a copy of the ad settings read from editor data; Awake passes on whatever has been read by
 * then.
 */
#include "engine/ads/MobileAdsSettings.h"

#include "engine/ads/MobileAds.h"
#include "engine/core/SceneAssembler.h"

namespace engine {

void MobileAdsSettings::ReadEditorData(const ComponentReader& reader) {
    _configuration = AdsConfiguration::Read(reader.Fields());
}

void MobileAdsSettings::Awake() { MobileAds::Current().Configure(_configuration); }

}  // namespace engine
