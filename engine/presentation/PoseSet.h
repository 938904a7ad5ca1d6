#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace engine {

// How a kind of character stands in the states of its animator, by state name; one asset
// serves every character of the kind. JSON:
//   {"type": "PoseSet", "poses": {"Death": {"tilt": -90, "drop": 0.5, "curve": "hold"},
//                                 "Attack1": {"tilt": 14, "reach": 0.5}, ...}}
// A pose tips the shapes "tilt" degrees about the character's right axis (positive tips them
// forward), moves them "reach" along its forward and sinks them "drop", each 0 when left out.
// Its "curve" says how it comes and goes over the state's clip: "hold" reaches it at the end
// and keeps it, "pulse" (the default) goes there and back, "recoil" starts there and goes back.
class PoseSet final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "PoseSet";

    enum class Curve { Hold, Pulse, Recoil };
    struct Pose {
        std::string State;
        int StateHash = 0;
        float Tilt = 0.0f;
        float Reach = 0.0f;
        float Drop = 0.0f;
        Curve Ease = Curve::Pulse;

        // The move of the character's own space that shows this much of the pose, tipping
        // about a point that high above its feet.
        glm::mat4 Local(float weight, float pivot) const;
    };

    explicit PoseSet(std::vector<Pose> poses) : _poses(std::move(poses)) {}
    static std::unique_ptr<PoseSet> Read(const AssetReader& reader);

    const std::vector<Pose>& Poses() const { return _poses; }
    // The pose of the state with that name hash, or none.
    const Pose* Find(int stateHash) const;
    // How much of a pose shows once its state's clip has played that far, 0 to 1.
    static float Weight(Curve curve, float played);

private:
    std::vector<Pose> _poses;
};

}  // namespace engine
