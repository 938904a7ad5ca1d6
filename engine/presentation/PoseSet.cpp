/*
 * Reads poses from an asset and turns one into a matrix. A caller finds the pose by state hash,
 * gets its weight from the curve and the clip's progress, and passes that weight to Local.
 */
#include "engine/presentation/PoseSet.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"

namespace engine {
namespace {

PoseSet::Curve ReadCurve(const AssetReader& fields) {
    const auto name = fields.Optional<std::string>("curve", "pulse");
    if (name == "hold") return PoseSet::Curve::Hold;
    if (name == "pulse") return PoseSet::Curve::Pulse;
    if (name == "recoil") return PoseSet::Curve::Recoil;
    fields.Fail("curve", "must be hold, pulse or recoil, not '" + name + "'");
}

}  // namespace

// Hashes each state name once here, so that Find compares integers only.
std::unique_ptr<PoseSet> PoseSet::Read(const AssetReader& reader) {
    std::vector<Pose> poses;
    for (const auto& [state, fields] : reader.Members("poses")) {
        Pose pose{state, Animator::StringToHash(state)};
        fields.Read("tilt", pose.Tilt);
        fields.Read("reach", pose.Reach);
        fields.Read("drop", pose.Drop);
        pose.Ease = ReadCurve(fields);
        poses.push_back(std::move(pose));
    }
    return std::make_unique<PoseSet>(std::move(poses));
}

const PoseSet::Pose* PoseSet::Find(int stateHash) const {
    for (const Pose& pose : _poses)
        if (pose.StateHash == stateHash) return &pose;
    return nullptr;
}

// Applies right to left: lowers the pivot to the origin, tips, then raises it again with reach and
// drop added. With pivot 1 and a full tilt of 90 degrees, a point 2 high ends 1 high and 1
// forward. Weight 0 gives the identity.
glm::mat4 PoseSet::Pose::Local(float weight, float pivot) const {
    constexpr glm::mat4 IDENTITY{1.0f};
    return glm::translate(IDENTITY, Vector3{0.0f, pivot - Drop * weight, Reach * weight}) *
           glm::rotate(IDENTITY, glm::radians(Tilt * weight), Vectors::Right) *
           glm::translate(IDENTITY, Vector3{0.0f, -pivot, 0.0f});
}

// Halfway through the clip, hold shows 0.25 of the pose, pulse all of it and recoil 0.25.
float PoseSet::Weight(Curve curve, float played) {
    switch (curve) {
        case Curve::Hold: return played * played;  // a fall gathers speed
        case Curve::Pulse: return std::sin(std::numbers::pi_v<float> * played);
        case Curve::Recoil: return (1.0f - played) * (1.0f - played);
    }
    return 0.0f;
}

}  // namespace engine
