#include "Settings/SaveSettings.h"

std::unique_ptr<SaveSettings> SaveSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<SaveSettings>();
    // A shorter period would write the file every frame.
    reader.Read("SaveIntervalInSeconds", settings->SaveIntervalInSeconds, engine::AtLeast(1));
    return settings;
}
