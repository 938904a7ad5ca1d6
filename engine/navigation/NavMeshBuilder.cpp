/*
 * Gathers build sources from the scene's objects and starts navigation-mesh updates from them.
 * CollectSources walks the hierarchy and fills a list, which the caller then passes to one of the
 * update methods. Both of these check the box's size first and then hand over to the navigation
 * system's builds, one returning an operation to await and the other a result at once.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/build/NavMeshSource.h"
#include "engine/navigation/world/NavMeshTile.h"
#include "engine/navigation/world/NavMeshTileGrid.h"

namespace engine {
namespace {

// Climbs from the object to the root, so the nearest marked ancestor wins, and for the same root
// the first markup in the list. The result points into `markups`.
const NavMeshBuildMarkup* MarkupOf(const Transform& transform, const std::vector<NavMeshBuildMarkup>& markups) {
    for (const Transform* t = &transform; t; t = t->Parent())
        for (const NavMeshBuildMarkup& markup : markups)
            if (markup.Root == t) return &markup;
    return nullptr;
}

// An inactive object ends the walk for its whole subtree, but one on an excluded layer only loses
// its own sources and its children are still visited.
void Collect(const GameObject& object, int layerMask, NavMeshCollectGeometry geometry, int defaultArea,
             const std::vector<NavMeshBuildMarkup>& markups, std::vector<NavMeshBuildSource>& results) {
    if (!object.ActiveInHierarchy()) return;
    if ((layerMask >> object.Layer()) & 1) {
        for (const auto& component : object.Components()) {
            const auto* source = dynamic_cast<const NavMeshSource*>(component.get());
            if (!source || !source->Enabled() || source->Geometry() != geometry) continue;
            int area = defaultArea;
            if (const NavMeshBuildMarkup* markup = MarkupOf(object.GetTransform(), markups)) {
                if (markup->IgnoreFromBuild) continue;
                if (markup->OverrideArea) area = markup->Area;
            }
            source->AppendSource(results, area);
        }
    }
    for (Transform* child : object.GetTransform().Children())
        Collect(child->GetGameObject(), layerMask, geometry, defaultArea, markups, results);
}

// Throws before a build is requested, so a refused box leaves the data as it was.
void RefuseTooLarge(const NavMeshBuildSettings& settings, Vector3 size) {
    if (const std::string problem = NavMeshBuilder::BoxTooLarge(settings, size); !problem.empty())
        throw std::invalid_argument("The navigation-mesh build box " + problem);
}

}  // namespace

void NavMeshBuilder::CollectSources(Transform* root, int includedLayerMask, NavMeshCollectGeometry geometry,
                                    int defaultArea, const std::vector<NavMeshBuildMarkup>& markups,
                                    std::vector<NavMeshBuildSource>& results) {
    // Results are replaced, not added to.
    results.clear();
    if (root) {
        Collect(root->GetGameObject(), includedLayerMask, geometry, defaultArea, markups, results);
        return;
    }
    for (GameObject* object : Engine::Current().GetScene().RootObjects())
        Collect(*object, includedLayerMask, geometry, defaultArea, markups, results);
}

// Returns an empty string when the box fits. Each side counts one tile more than its length needs,
// since the box may start anywhere within a tile: 10 units over tiles of 4 give ceil(2.5) + 1 = 4.
// The product is taken in doubles, so a huge box cannot overflow an integer.
std::string NavMeshBuilder::BoxTooLarge(const NavMeshBuildSettings& settings, Vector3 size) {
    const NavMeshTileGrid grid{settings};
    const auto across = [&](float length) { return std::ceil(static_cast<double>(length) / grid.TileWidth()) + 1.0; };
    const double tiles = across(size.x) * across(size.z);
    if (tiles <= NavMeshTile::MOST_TILES) return {};
    return fmt::format("of {} x {} covers up to {:.0f} tiles of {:g} units, more than the {} a navigation mesh holds",
                       size.x, size.z, tiles, grid.TileWidth(), NavMeshTile::MOST_TILES);
}

// A box that is too large throws from this call itself, not from the await.
NavMeshBuildOperation NavMeshBuilder::UpdateNavMeshDataAsync(NavMeshData& data, const NavMeshBuildSettings& settings,
                                                             const std::vector<NavMeshBuildSource>& sources,
                                                             NavMeshBounds localBounds) {
    RefuseTooLarge(settings, localBounds.Size);
    return Engine::Current().System<NavigationSystem>().Builds().RequestBuild(data, settings, sources, localBounds);
}

bool NavMeshBuilder::UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                       const std::vector<NavMeshBuildSource>& sources, NavMeshBounds localBounds) {
    RefuseTooLarge(settings, localBounds.Size);
    return Engine::Current().System<NavigationSystem>().Builds().BuildNow(data, settings, sources, localBounds);
}

}  // namespace engine
