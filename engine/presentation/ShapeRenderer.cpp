/*
 * Works out where a simple shape is drawn, bent by the pose of its character's animator state if
 * it has one. Awake checks the poses against the controller and notes which states have one.
 * Placement uses that note to skip unposed states cheaply, and Posed does the full work for the
 * others. A shape without an animator just follows its own transform.
 */
#include "engine/presentation/ShapeRenderer.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/SceneAssembler.h"
#include "engine/core/Transform.h"
#include "engine/presentation/ColorField.h"
#include "engine/presentation/PoseSet.h"
#include "engine/resources/VectorField.h"

namespace engine {
namespace {

// The number of states the bit mask covers, one bit for each state index.
constexpr std::size_t POSED_STATE_BITS = 32;

ShapeRenderer::Shape ReadShape(const AssetReader& fields) {
    const auto name = fields.Required<std::string>("shape");
    if (name == "Box") return ShapeRenderer::Shape::Box;
    if (name == "Capsule") return ShapeRenderer::Shape::Capsule;
    if (name == "Sphere") return ShapeRenderer::Shape::Sphere;
    if (name == "Plane") return ShapeRenderer::Shape::Plane;
    fields.Fail("shape", "must be Box, Capsule, Sphere or Plane, not '" + name + "'");
}

}  // namespace

void ShapeRenderer::Awake() {
    if (!_animator) return;
    const AnimatorController* controller = _animator->Controller();
    for (const PoseSet::Pose& pose : _poses->Poses()) {
        const auto named = [&pose](const AnimatorState& state) { return state.NameHash == pose.StateHash; };
        // Stops a misspelt state name at start-up; otherwise its pose would silently never show.
        if (!controller || !std::ranges::any_of(controller->States(), named))
            throw std::runtime_error("ShapeRenderer: the animator has no state '" + pose.State + "' for its pose.");
    }
    const auto& states = controller->States();
    for (std::size_t i = 0; i < states.size() && i < POSED_STATE_BITS; ++i)
        if (_poses->Find(states[i].NameHash)) _posedStates |= 1u << i;
}

glm::mat4 ShapeRenderer::Placement() const {
    const glm::mat4 placed = glm::translate(GetTransform().LocalToWorldMatrix(), _center);
    if (!_animator) return placed;
    const std::size_t entered = _animator->EnteredState();
    // With poses on states 0 and 3 the mask is 9, so entering state 1 tests 9 & 2 and returns
    // unposed. The range check comes first because shifting by 32 or more is undefined; states
    // beyond the mask go on to Posed, which looks them up by hash.
    if (entered < POSED_STATE_BITS && !(_posedStates & (1u << entered))) return placed;
    return Posed(placed);
}

glm::mat4 ShapeRenderer::Posed(const glm::mat4& placed) const {
    const AnimatorStateInfo info = _animator->CurrentStateInfo();
    const PoseSet::Pose* pose = info.State ? _poses->Find(info.State->NameHash) : nullptr;
    const float weight = pose ? PoseSet::Weight(pose->Ease, info.NormalizedTime) : 0.0f;
    if (weight == 0.0f) return placed;
    const Transform& character = _animator->GetTransform();
    // Reads right to left: from world space into the character's space, through the pose, and back
    // to the world. Shapes of one character with the same poses and pivot thus tip together about
    // one point, wherever each is attached.
    return character.LocalToWorldMatrix() * pose->Local(weight, _pivot) * character.WorldToLocalMatrix() * placed;
}

void ShapeRenderer::ReadEditorData(const ComponentReader& reader) {
    const AssetReader& fields = reader.Fields();
    _shape = ReadShape(fields);
    _size = ReadVector3(fields, "size", _size);
    if (_size.x < 0.0f || _size.y < 0.0f || _size.z < 0.0f) fields.Fail("size", "must not be negative");
    _center = ReadVector3(fields, "center", _center);
    _color = ReadColor(fields, "color", _color);
    reader.Value("tile", _tile);
    if (_tile < 0.0f) fields.Fail("tile", "must not be negative");
    // Poses and pivot matter only with an animator, so without one they are not read.
    if (!fields.Has("animator")) return;
    reader.Link("animator", _animator);
    reader.Asset("poses", _poses);
    reader.Value("pivot", _pivot);
}

}  // namespace engine
