/*
 * Links the ad settings component to the name under which scenes refer to it.
 */
#include "engine/ads/AdComponents.h"

#include "engine/ads/MobileAdsSettings.h"
#include "engine/core/SceneAssembler.h"

namespace engine {

void RegisterAdComponents() { SceneAssembler::RegisterComponent<MobileAdsSettings>("MobileAdsSettings"); }

}  // namespace engine
