#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorControllerParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/resources/Resources.h"

namespace engine {

// The authored part of an animator: the parameters it declares, its clips and the states of
// its machine, each in the asset's order. JSON:
//   {"type": "AnimatorController",
//    "parameters": [{"name": "MoveSpeed", "kind": "float", "default": 0.0},
//                   {"name": "Attack", "kind": "trigger"}, ...],
//    "clips": [{"name": "Attack1", "length": 1.0}, ...],
//    "states": [{"name": "Locomotion"},
//               {"name": "Attack1", "clip": "Attack1", "speed": "Attack1_Speed",
//                "trigger": "Attack", "when": {"AttackType": 1}},
//               {"name": "Death", "clip": "Death", "when": {"IsDead": true}, "final": true}, ...]}
// "default" is optional (0, 0, false) and not allowed on a trigger. Parameter names must be
// unique, so that a name hash finds one parameter; clip names may repeat, and a state's
// "clip" is the first of that name. "states" is optional; "clip", "speed" (a float
// parameter), "trigger", "when" (int and bool parameters with the values they must hold) and
// "final" (false) are optional, but a state after the first needs a trigger or a condition.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AnimatorController";

    // Throws std::invalid_argument on a repeated parameter or state name, a negative clip
    // length, or a state whose indices name no clip or parameter of the right kind.
    AnimatorController(std::vector<AnimatorControllerParameter> parameters, std::vector<AnimationClip> clips,
                       std::vector<AnimatorState> states = {});

    static std::unique_ptr<AnimatorController> Read(const AssetReader& reader);

    const std::vector<AnimatorControllerParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimationClip>& AnimationClips() const { return _clips; }
    // The first is the entry state.
    const std::vector<AnimatorState>& States() const { return _states; }

    // Index into Parameters() of the parameter with that name hash, or -1.
    int FindParameter(int nameHash) const;

private:
    // Animators look parameters up every frame: a table by hash finds one in a probe or two.
    void FillSlots();

    std::vector<AnimatorControllerParameter> _parameters;
    std::vector<int> _nameHashes;  // parallel to _parameters
    std::vector<int> _slots;       // by hash, open addressing: 1 + the index, or 0 for none
    std::vector<AnimationClip> _clips;
    std::vector<AnimatorState> _states;
};

}  // namespace engine
