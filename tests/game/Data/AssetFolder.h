#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

// A fresh assets folder for one test: the resources load from it, with nothing cached, until the
// folder is removed again.
class AssetFolder {
public:
    AssetFolder() : _previousRoot(engine::Resources::Root()) {
        engine::Resources::Clear();
        engine::Resources::SetRoot(_folder.Path());
    }
    ~AssetFolder() {
        engine::Resources::Clear();
        engine::Resources::SetRoot(_previousRoot);
    }

    // Writes the text as the asset at the resource path; returns the file's path.
    std::string Write(const std::string& resourcePath, const std::string& text) const {
        const std::filesystem::path file = engine::Resources::FilePath(resourcePath);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    TempFolder _folder{"arena-assets"};
    std::string _previousRoot;
};

// The packaged assets of the game, loaded afresh for one test.
class ShippedAssets {
public:
    ShippedAssets() : _previousRoot(engine::Resources::Root()) {
        engine::Resources::Clear();
        engine::Resources::SetRoot(ARENA_ASSETS_DIR);
    }
    ~ShippedAssets() {
        engine::Resources::Clear();
        engine::Resources::SetRoot(_previousRoot);
    }
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;

private:
    std::string _previousRoot;
};
