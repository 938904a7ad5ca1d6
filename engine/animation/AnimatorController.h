#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/resources/Resources.h"

namespace engine {

// The authored part of an animator: the parameters it declares and its clips, both in the
// asset's order. JSON:
//   {"type": "AnimatorController",
//    "parameters": [{"name": "MoveSpeed", "kind": "float", "default": 0.0},
//                   {"name": "Attack", "kind": "trigger"}, ...],
//    "clips": [{"name": "Attack1", "length": 1.0}, ...]}
// "default" is optional (0, 0, false) and not allowed on a trigger. Parameter names must be
// unique, so that a name hash finds one parameter; clip names may repeat.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AnimatorController";

    // Throws std::invalid_argument on a repeated parameter name or a negative clip length.
    AnimatorController(std::vector<AnimatorControllerParameter> parameters, std::vector<AnimationClip> clips);

    static std::unique_ptr<AnimatorController> Read(const AssetReader& reader);

    const std::vector<AnimatorControllerParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimationClip>& AnimationClips() const { return _clips; }

    // Index into Parameters() of the parameter with that name hash, or -1.
    int FindParameter(int nameHash) const;

private:
    // Animators look parameters up every frame: a table by hash finds one in a probe or two.
    void FillSlots();

    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<int> _nameHashes;  // parallel to _parameters
    std::vector<int> _slots;       // by hash, open addressing: 1 + the index, or 0 for none
    std::vector<AnimationClip> _clips;
};

}  // namespace engine
