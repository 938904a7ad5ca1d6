#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "engine/resources/AssetReader.h"

namespace engine {

// Base of authored data assets loaded from JSON.
class Asset : public Object {
public:
    ~Asset() override = default;
};

// The packaged resources: a resource path "A/B" maps to <root>/Resources/A/B.json. The file's
// "type" member names its asset type; an asset type T offers `static constexpr
// std::string_view ASSET_TYPE` and `static std::unique_ptr<T> Read(const AssetReader&)`.
// Loaded assets are kept for the whole run.
class Resources {
public:
    static void SetRoot(std::string assetsFolder);
    static const std::string& Root();
    static std::string FilePath(const std::string& resourcePath);

    // The asset at the path, or none when there is no file or the file holds another type.
    // A malformed file is an AssetError that names the file and the field.
    template <typename T>
    static T* Load(const std::string& resourcePath) {
        if (Asset* cached = Cached(resourcePath)) return dynamic_cast<T*>(cached);
        auto json = ReadIfPresent(resourcePath);
        if (!json) return nullptr;
        const std::string file = FilePath(resourcePath);
        AssetReader reader{*json, file};
        if (reader.Optional<std::string>("type", "") != T::ASSET_TYPE) return nullptr;
        std::unique_ptr<T> asset = T::Read(reader);
        asset->SetName(resourcePath);
        T* loaded = asset.get();
        Keep(resourcePath, std::move(asset));
        return loaded;
    }

    // Loads without blocking the frame: completes at the update step of a later frame.
    template <typename T>
    static Task<T*> LoadAsync(std::string resourcePath) {
        co_await NextFrame();
        co_return Load<T>(resourcePath);
    }

    // Forgets every loaded asset; a new run in the same process starts clean.
    static void Clear();

private:
    static Asset* Cached(const std::string& resourcePath);
    static std::unique_ptr<Json> ReadIfPresent(const std::string& resourcePath);
    static void Keep(const std::string& resourcePath, std::unique_ptr<Asset> asset);
};

}  // namespace engine
