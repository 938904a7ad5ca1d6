#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/animation/Animator.h"

namespace engine {

namespace {

constexpr std::array PARAMETER_TYPES{AnimatorControllerParameterType::Float, AnimatorControllerParameterType::Int,
                                     AnimatorControllerParameterType::Bool, AnimatorControllerParameterType::Trigger};

AnimatorControllerParameter ReadParameter(const AssetReader& reader) {
    AnimatorControllerParameter parameter;
    parameter.Name = reader.Required<std::string>("name");
    if (parameter.Name.empty()) reader.Fail("name", "must not be empty");
    const auto kind = reader.Required<std::string>("kind");
    bool known = false;
    for (auto type : PARAMETER_TYPES) {
        if (ToString(type) == kind) {
            parameter.Type = type;
            known = true;
        }
    }
    if (!known) reader.Fail("kind", "names no parameter kind '" + kind + "' (expected one of float, int, bool, trigger)");
    switch (parameter.Type) {
        case AnimatorControllerParameterType::Float: reader.Read("default", parameter.DefaultFloat); break;
        case AnimatorControllerParameterType::Int: reader.Read("default", parameter.DefaultInt); break;
        case AnimatorControllerParameterType::Bool: reader.Read("default", parameter.DefaultBool); break;
        case AnimatorControllerParameterType::Trigger:
            if (reader.Has("default")) reader.Fail("default", "is not allowed on a trigger, which always starts reset");
            break;
    }
    return parameter;
}

}  // namespace

AnimatorController::AnimatorController(std::vector<AnimatorControllerParameter> parameters, std::vector<AnimationClip> clips)
    : _parameters(std::move(parameters)), _clips(std::move(clips)) {
    _nameHashes.reserve(_parameters.size());
    for (const auto& parameter : _parameters) {
        const int hash = Animator::StringToHash(parameter.Name);
        if (std::find(_nameHashes.begin(), _nameHashes.end(), hash) != _nameHashes.end())
            throw std::invalid_argument("Parameter '" + parameter.Name + "' is declared twice (or its name hash is taken).");
        _nameHashes.push_back(hash);
        // A trigger starts reset whatever the caller put in.
        if (parameter.Type == AnimatorControllerParameterType::Trigger) _parameters[_nameHashes.size() - 1].DefaultBool = false;
    }
    for (const auto& clip : _clips)
        if (!(clip.Length >= 0.0f)) throw std::invalid_argument("Clip '" + clip.Name + "' has a negative length.");
    FillSlots();
}

void AnimatorController::FillSlots() {
    std::size_t size = 4;
    while (size < 2 * _nameHashes.size()) size *= 2;
    _slots.assign(size, 0);
    for (std::size_t i = 0; i < _nameHashes.size(); ++i) {
        std::size_t slot = static_cast<std::uint32_t>(_nameHashes[i]) & (size - 1);
        while (_slots[slot]) slot = (slot + 1) & (size - 1);
        _slots[slot] = static_cast<int>(i) + 1;
    }
}

std::unique_ptr<AnimatorController> AnimatorController::Read(const AssetReader& reader) {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<int> hashes;
    for (const AssetReader& item : reader.Array("parameters", false)) {
        AnimatorControllerParameter parameter = ReadParameter(item);
        const int hash = Animator::StringToHash(parameter.Name);
        for (std::size_t i = 0; i < hashes.size(); ++i)
            if (hashes[i] == hash) item.Fail("name", "repeats parameter '" + parameters[i].Name + "'");
        hashes.push_back(hash);
        parameters.push_back(std::move(parameter));
    }
    std::vector<AnimationClip> clips;
    for (const AssetReader& item : reader.Array("clips", false)) {
        AnimationClip clip;
        clip.Name = item.Required<std::string>("name");
        clip.Length = item.Required<float>("length");
        if (!(clip.Length >= 0.0f)) item.Fail("length", "must not be negative");
        clips.push_back(std::move(clip));
    }
    return std::make_unique<AnimatorController>(std::move(parameters), std::move(clips));
}

int AnimatorController::FindParameter(int nameHash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = static_cast<std::uint32_t>(nameHash) & mask;; slot = (slot + 1) & mask) {
        const int entry = _slots[slot];
        if (!entry || _nameHashes[static_cast<std::size_t>(entry - 1)] == nameHash) return entry - 1;
    }
}

}  // namespace engine
