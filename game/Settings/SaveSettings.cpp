#include "Settings/SaveSettings.h"

std::unique_ptr<SaveSettings> SaveSettings::Read(const engine::AssetReader& reader) {
    auto settings = std::make_unique<SaveSettings>();
    reader.Read("SaveIntervalInSeconds", settings->SaveIntervalInSeconds);
    return settings;
}
