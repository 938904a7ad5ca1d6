#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"

// A fresh assets folder for one test: the resources load from it, with nothing cached, until the
// folder is removed again.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "arena-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        _path = pattern;
        _previousRoot = engine::Resources::Root();
        engine::Resources::Clear();
        engine::Resources::SetRoot(_path);
    }
    ~AssetFolder() {
        engine::Resources::Clear();
        engine::Resources::SetRoot(_previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Writes the text as the asset at the resource path; returns the file's path.
    std::string Write(const std::string& resourcePath, const std::string& text) const {
        const std::filesystem::path file = engine::Resources::FilePath(resourcePath);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::string _path;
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

// The message of the AssetError that `load` throws; a load that throws none fails the test.
template <typename TLoad>
std::string AssetErrorOf(TLoad&& load) {
    try {
        load();
    } catch (const engine::AssetError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no AssetError was thrown";
    return {};
}
