#pragma once

#include "engine/ads/AdsConfiguration.h"
#include "engine/core/Component.h"

namespace engine {

class ComponentReader;

// The scene's description of the simulated ad service, handed to the service when created,
// so that the answers are set before any component starts and asks for ads.
class MobileAdsSettings final : public Component {
public:
    void ReadEditorData(const ComponentReader& reader);

protected:
    void Awake() override;

private:
    AdsConfiguration _configuration;
};

}  // namespace engine
