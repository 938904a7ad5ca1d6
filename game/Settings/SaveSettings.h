/*
 * Holds the number of seconds between two automatic saves.
 */
#pragma once

#include <memory>

#include "engine/resources/AssetReader.h"

// Auto-save period.
class SaveSettings {
public:
    int SaveIntervalInSeconds = 5;

    static std::unique_ptr<SaveSettings> Read(const engine::AssetReader& reader);
};
