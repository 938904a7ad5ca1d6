/*
 * Times three levels of navigation work: building a mesh, ticking an engine full of walking
 * agents, and the crowd's contact search alone. The first two share one arena of ground and
 * pillars, whose collected sources feed the builder directly. Set-up stays outside the timed
 * loops, and results leave through counters or DoNotOptimize.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/build/NavMeshSourceBox.h"
#include "engine/navigation/steering/NavMeshAgent.h"
#include "engine/navigation/steering/NavMeshCrowd.h"
#include "engine/navigation/world/NavMeshData.h"

namespace {

using namespace engine;

constexpr float DT = 1.0f / 60.0f;
constexpr float HALF = 20.0f;  // a 40 x 40 unit area

// Ground over the area with a grid of pillars that paths must go around.
std::vector<NavMeshBuildSource> MakeArena(Engine& engine) {
    Scene& scene = engine.GetScene();
    Transform& root = scene.CreateGameObject("Level").GetTransform();
    GameObject& ground = scene.CreateGameObject("Ground", &root);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the agents and their
    // targets are placed.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<NavMeshSourceBox>().SetSize({2 * HALF, 1, 2 * HALF});
    // Six steps a side, -15, -9, -3, 3, 9 and 15, give 36 pillars with gaps of 5 units between
    // their faces.
    for (float x = -15.0f; x <= 15.0f; x += 6.0f)
        for (float z = -15.0f; z <= 15.0f; z += 6.0f) {
            GameObject& pillar = scene.CreateGameObject("Pillar", &root);
            pillar.GetTransform().SetPosition({x, 1.0f, z});
            pillar.AddComponent<NavMeshSourceBox>().SetSize({1, 2, 1});
        }
    std::vector<NavMeshBuildSource> sources;
    // A layer mask of -1 has every bit set, so no layer is left out.
    NavMeshBuilder::CollectSources(&root, -1, NavMeshCollectGeometry::PhysicsColliders, 0, {}, sources);
    return sources;
}

const NavMeshBounds AREA{{0, 0, 0}, {2 * HALF, 1, 2 * HALF}};

// One build of the whole 40 x 40 area, into data that holds none of it yet, on this thread.
void BM_NavMeshRebuild40x40(benchmark::State& state) {
    Engine engine;
    const auto sources = MakeArena(engine);
    const NavMeshBuildSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        // Made afresh in each iteration, since data kept from the last one would already hold the
        // area. Its construction and destruction are therefore timed too.
        NavMeshData data;
        NavMeshBuilder::UpdateNavMeshData(data, settings, sources, AREA);
        polygons = data.PolygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshRebuild40x40)->Unit(benchmark::kMillisecond);

// One frame of the engine with 50 agents walking between corners of the area.
void BM_Frame50AgentsWalking(benchmark::State& state) {
    Engine engine;
    const auto sources = MakeArena(engine);
    NavMeshData data;
    NavMesh::AddNavMeshData(data);
    NavMeshBuilder::UpdateNavMeshData(data, NavMeshBuildSettings{}, sources, AREA);

    // The corners lie 1.5 units outside the outermost pillars' faces, which end at 15.5, and 3
    // units inside the ground's edge.
    const Vector3 targets[] = {{-17, 0, -17}, {17, 0, -17}, {17, 0, 17}, {-17, 0, 17}};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject& object = engine.GetScene().CreateGameObject("Agent");
        // Five rows of ten, at z = -12, -6, 0, 6 and 12, midway between the pillar rows so that no
        // agent starts inside one. Agent 23 starts at x = -6.5, z = 0.
        object.GetTransform().SetPosition(
            {-17.0f + static_cast<float>(i % 10) * 3.5f, 0, -12.0f + static_cast<float>(i / 10) * 6.0f});
        agents.push_back(&object.AddComponent<NavMeshAgent>());
    }
    engine.GetScene().Load();
    std::vector<int> next(agents.size(), 0);
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(targets[i % 4]);

    std::size_t repaths = 0;
    // Read after the set-up, so that building the mesh and creating the agents do not count.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine.Tick(DT);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (!agents[i]->HasPath()) {
                // Each agent goes round the corners in order from its own first one: agent 5
                // starts for corner 1, then takes (5 + 1) % 4 = 2, then 3, then 0. These requests
                // are part of the measured frame.
                next[i] = (next[i] + 1) % 4;
                agents[i]->SetDestination(targets[(i + static_cast<std::size_t>(next[i])) % 4]);
                ++repaths;
            }
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["repaths_per_frame"] = static_cast<double>(repaths) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame50AgentsWalking)->Unit(benchmark::kMicrosecond);

// The crowd's work for one frame: bodies packed side by side in a disc, as a crowd stands
// around the player, binned, and each one's contacts found.
void BM_CrowdSeparation(benchmark::State& state) {
    constexpr float RADIUS = 0.4f;
    Engine engine;
    NavMeshCrowd crowd;
    const int count = static_cast<int>(state.range(0));
    // On a sunflower spiral, each body touching its neighbours.
    for (int i = 0; i < count; ++i) {
        // A radius growing with the square root of i keeps the density even from the middle to the
        // rim: body 100 lies 4.4 units out, body 400 twice as far.
        const float r = 1.1f * RADIUS * std::sqrt(static_cast<float>(i));
        // The golden angle in radians, about 137.5 degrees, which keeps successive bodies from
        // lining up in spokes.
        const float a = 2.39996323f * static_cast<float>(i);
        Transform& node = engine.GetScene().CreateGameObject("Body").GetTransform();
        node.SetPosition({r * std::cos(a), 0.0f, r * std::sin(a)});
        crowd.Add(node, {node.Position(), RADIUS, 1.8f, 50});
    }
    float sum = 0.0f;
    for (auto _ : state) {
        crowd.Update();
        // Asks for contacts by the order of adding, and sums one component so that the results are
        // used.
        for (int i = 0; i < count; ++i) sum += crowd.ContactOf(i).Push().x;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CrowdSeparation)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
