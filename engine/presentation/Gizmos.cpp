/*
 * Records debug shapes in one shared list instead of drawing them. Each shape takes the colour set
 * at that moment, and a new pass empties the list first.
 */
#include "engine/presentation/Gizmos.h"

#include "engine/core/Scene.h"

namespace engine {
namespace {
struct State {
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Gizmos::Drawn> Drawn;
};
State& GetState() {
    static State state;
    return state;
}
}  // namespace

void Gizmos::SetColor(Color color) { GetState().Colour = color; }

void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    GetState().Drawn.push_back({Shape::Cube, center, size, GetState().Colour});
}

void Gizmos::DrawSphere(Vector3 center, float radius) {
    GetState().Drawn.push_back({Shape::Sphere, center, Vector3{radius, 0.0f, 0.0f}, GetState().Colour});
}

// The current colour carries over from the last pass.
void Gizmos::BeginPass() { GetState().Drawn.clear(); }

void Gizmos::DrawScene(Scene& scene) {
    BeginPass();
    scene.DrawGizmos();
}

// Refers to the live list, so the next pass changes what the caller holds.
const std::vector<Gizmos::Drawn>& Gizmos::LastPass() { return GetState().Drawn; }

}  // namespace engine
