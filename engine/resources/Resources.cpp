/*
 * Keeps one process-wide table that owns the loaded assets, keyed by resource path, and the folder
 * their JSON files are read from. Load asks Cached first, then ReadIfPresent, and hands a newly
 * built asset to Keep, so a kept asset is not read again until Clear.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

struct Store {
    std::string Root = "assets";
    std::unordered_map<std::string, std::unique_ptr<Asset>> Assets;
};

Store& GetStore() {
    static Store store;
    return store;
}

}  // namespace

void Resources::SetRoot(std::string assetsFolder) { GetStore().Root = std::move(assetsFolder); }

const std::string& Resources::Root() { return GetStore().Root; }

std::string Resources::FilePath(const std::string& resourcePath) {
    return (std::filesystem::path{GetStore().Root} / "Resources" / (resourcePath + ".json")).string();
}

Asset* Resources::Cached(const std::string& resourcePath) {
    auto& assets = GetStore().Assets;
    auto found = assets.find(resourcePath);
    return found == assets.end() ? nullptr : found->second.get();
}

std::unique_ptr<Json> Resources::ReadIfPresent(const std::string& resourcePath) {
    const std::string file = FilePath(resourcePath);
    // A path no file can have (a name too long, say) holds no asset either.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    return std::make_unique<Json>(ReadJsonFile(file));
}

void Resources::Keep(const std::string& resourcePath, std::unique_ptr<Asset> asset) {
    // Storing under a path already held destroys the earlier asset, and pointers to it dangle.
    GetStore().Assets[resourcePath] = std::move(asset);
}

// Pointers that Load returned dangle after this; the root folder stays as set.
void Resources::Clear() { GetStore().Assets.clear(); }

}  // namespace engine
