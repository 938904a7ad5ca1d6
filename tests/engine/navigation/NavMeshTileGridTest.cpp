/*
 * Checks how a grid of square tiles turns a box and a list of build sources into tile keys, each
 * naming a tile and holding the sources that reach it. The fixture keeps one grid and one storage
 * vector, and the tests go through its Cover helper, which refills that storage and returns a span
 * over the keys in use. The tests compare tile places, source lists, key equality between calls,
 * and reuse of the storage.
 */
#include "engine/navigation/world/NavMeshTileGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

using Places = std::vector<std::pair<int, int>>;  // (x, z) of each tile

// Tiles 8 units wide (32 voxels of 0.25), with a border of 1.25 (the agent's radius of 0.5 in
// voxels, and three more).
NavMeshBuildSettings Settings() {
    NavMeshBuildSettings settings;
    settings.VoxelSize = 0.25f;
    settings.TileSize = 32;
    settings.AgentRadius = 0.5f;
    return settings;
}

NavMeshBuildSource BoxAt(Vector3 position, Vector3 size, int area = 0) {
    NavMeshBuildSource source;
    source.Transform = glm::translate(glm::mat4{1.0f}, position);
    source.Size = size;
    source.Area = area;
    return source;
}

// Keeps the order of the keys, so comparing the result with a table checks the order of the tiles
// as well as which ones are there.
Places PlacesOf(std::span<const NavMeshTileKey> tiles) {
    Places places;
    for (const NavMeshTileKey& tile : tiles) places.emplace_back(tile.X, tile.Z);
    return places;
}

class NavMeshTileGridTest : public ::testing::Test {
protected:
    // The span points into storage, which the next call overwrites: copy the keys to compare them
    // across calls.
    std::span<NavMeshTileKey> Cover(Vector3 center, Vector3 size, const std::vector<NavMeshBuildSource>& sources = {}) {
        return grid.Cover({center, size}, sources, storage);
    }

    NavMeshTileGrid grid{Settings()};
    std::vector<NavMeshTileKey> storage;
};

TEST_F(NavMeshTileGridTest, TheBoxSidesMoveToTheNearestTileEdgesAndTilesComeRowByRow) {
    struct Case {
        const char* Name;
        Vector3 Center;
        Vector3 Size;
        Places Tiles;
    };
    // Sides in tiles, rounded: centre 5 and width 16 give -3 and 13, or -0.375 and 1.625, so edges
    // 0 and 2 and columns 0 and 1. Halves go outward: -12 and 12 are -1.5 and 1.5, giving edges -2
    // and 2. Sides at 9 and 11 both round to edge 1, which leaves no column, so the centre picks
    // 10 / 8, column 1.
    const Case cases[] = {
        {"on the edges", {0, 0, 0}, {16, 2, 16}, {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}},
        {"a little off them", {1, 0, -1}, {16, 2, 16}, {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}},
        {"past half a tile", {5, 0, 0}, {16, 2, 16}, {{0, -1}, {1, -1}, {0, 0}, {1, 0}}},
        {"wide and shallow", {0, 0, 4}, {24, 2, 8}, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}}},
        {"too narrow to keep a tile: the one under its centre", {10, 0, -3}, {2, 2, 2}, {{1, -1}}},
        {"narrower than a voxel", {0, 0, 0}, {0.2f, 2, 16}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::span<NavMeshTileKey> tiles = Cover(c.Center, c.Size);
        EXPECT_EQ(PlacesOf(tiles), c.Tiles);
        EXPECT_TRUE(
            std::is_sorted(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.Before(b); }));
    }
}

TEST_F(NavMeshTileGridTest, ASourceReachesEveryTileWhoseVoxelsItTouchesBorderIncluded) {
    auto empty = std::make_shared<NavMeshTriangles>();
    NavMeshBuildSource emptyMesh;
    emptyMesh.Shape = NavMeshBuildSourceShape::Mesh;
    emptyMesh.Mesh = empty;
    struct Case {
        const char* Name;
        NavMeshBuildSource Source;
        Places Tiles;
    };
    // With its border, tile (0, 0) spans -1.25 to 9.25. The box at 8.5 starts at 8.25 and is
    // reached; the one at 9.75 starts at 9.5 and is not.
    const Case cases[] = {
        {"inside one tile", BoxAt({4, 0, 4}, {1, 1, 1}), {{0, 0}}},
        {"across the edge between two", BoxAt({0, 0, 4}, {1, 1, 1}), {{-1, 0}, {0, 0}}},
        {"beyond the edge, in its border", BoxAt({8.5f, 0, 4}, {0.5f, 1, 0.5f}), {{0, 0}}},
        {"beyond the border", BoxAt({9.75f, 0, 4}, {0.5f, 1, 0.5f}), {}},
        {"above the agent's height over the box", BoxAt({4, 50, 4}, {1, 1, 1}), {}},
        {"a mesh without vertices", emptyMesh, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Places reached;
        for (const NavMeshTileKey& tile : Cover({0, 0, 0}, {16, 2, 16}, {c.Source}))
            if (!tile.Sources.empty()) reached.emplace_back(tile.X, tile.Z);
        EXPECT_EQ(reached, c.Tiles);
    }
}

TEST_F(NavMeshTileGridTest, KeysStayEqualOverAMoveThatKeepsTheirTilesHeightsAndGeometry) {
    const std::vector<NavMeshBuildSource> sources{BoxAt({2, 0, 2}, {1, 1, 1}, 0), BoxAt({3, 0, 3}, {1, 1, 1}, 0)};
    const std::span<NavMeshTileKey> first = Cover({0, 1, 0}, {16, 2, 16}, sources);
    // A copy, since the Cover calls below write over the keys that first points to.
    const std::vector<NavMeshTileKey> before(first.begin(), first.end());
    // Tile (-1, -1) reaches only to 1.25 with its border, and the nearer box starts at 1.5.
    ASSERT_EQ(before.front().Sources.size(), 0u);
    ASSERT_EQ(before.back().Sources.size(), 2u) << "in the order given";

    struct Case {
        const char* Name;
        Vector3 Center;
        std::vector<NavMeshBuildSource> Sources;
        bool Equal;
    };
    std::vector<NavMeshBuildSource> otherOwner = sources;
    // Any address that differs will do. It is not a real component, so nothing may read through
    // it.
    otherOwner[0].SourceComponent = reinterpret_cast<const Component*>(&otherOwner);
    std::vector<NavMeshBuildSource> otherArea = sources;
    otherArea[1].Area = 3;
    std::vector<NavMeshBuildSource> swapped{sources[1], sources[0]};
    const Case cases[] = {
        {"moved within the snapping, up by a hair", {1, 1.02f, 0.5f}, sources, true},
        {"the same geometry from another component", {0, 1, 0}, otherOwner, true},
        {"moved up by a voxel", {0, 1.1f, 0}, sources, false},
        {"another area", {0, 1, 0}, otherArea, false},
        {"the sources in another order", {0, 1, 0}, swapped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::span<NavMeshTileKey> after = Cover(c.Center, {16, 2, 16}, c.Sources);
        // Given both ends, std::equal also fails when the number of tiles differs.
        EXPECT_EQ(std::equal(after.begin(), after.end(), before.begin(), before.end()), c.Equal);
    }
}

TEST_F(NavMeshTileGridTest, StorageOnlyGrowsAndItsKeysKeepTheRoomOfTheirLists) {
    std::vector<NavMeshBuildSource> many;
    for (int i = 0; i < 20; ++i) many.push_back(BoxAt({-4, 0, -4}, {1, 1, 1}, i));
    Cover({0, 0, 0}, {16, 2, 16}, many);
    ASSERT_EQ(storage.size(), 4u);
    const std::size_t room = storage.front().Sources.capacity();
    ASSERT_GE(room, 20u);

    // Covers tile (0, 0) alone, so its key takes the first slot, which held the 20 sources of tile
    // (-1, -1). An equal capacity shows that the list was emptied in place.
    const std::span<NavMeshTileKey> one = Cover({4, 0, 4}, {8, 2, 8});
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(one.data(), storage.data());
    EXPECT_EQ(storage.size(), 4u);
    EXPECT_TRUE(one.front().Sources.empty());
    EXPECT_EQ(one.front().Sources.capacity(), room);
}

TEST_F(NavMeshTileGridTest, NoPlacementOfABoxCoversMoreTilesThanMostCoveredSays) {
    for (const Vector3 size : {Vector3{16, 2, 16}, Vector3{4, 2, 12}, Vector3{0.3f, 2, 30}}) {
        const int most = grid.MostCovered(size);
        int largest = 0;
        // The steps don't divide the tile width of 8, so the sides fall at many different offsets
        // from the tile edges.
        for (float x = -8; x < 8; x += 0.37f)
            for (float z = -8; z < 8; z += 0.41f)
                largest = std::max(largest, static_cast<int>(Cover({x, 0, z}, size).size()));
        EXPECT_LE(largest, most) << size.x << " x " << size.z;
        EXPECT_GT(largest, 0);
    }
    EXPECT_EQ(grid.MostCovered({0.2f, 2, 16}), 0);
}

}  // namespace
