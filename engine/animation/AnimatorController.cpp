/*
 * Reads an animator controller from asset data, turning the names its states use into indices of
 * parameters and clips, and builds a hash table for finding parameters at run time. Read goes
 * through parameters, clips and states in that order, because states refer to the other two, and
 * reports errors at the field that caused them. The constructor checks the finished lists again
 * and throws, so controllers built directly in code obey the same index rules that Animator relies
 * on.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "engine/animation/Animator.h"

namespace engine {

namespace {

// The kinds a parameter in the data can have, matched by their ToString text. A new kind has to be
// added here and in the switch of ReadParameter.
constexpr std::array PARAMETER_TYPES{AnimatorControllerParameterType::Float, AnimatorControllerParameterType::Int,
                                     AnimatorControllerParameterType::Bool, AnimatorControllerParameterType::Trigger};

// The default is read as the parameter's own kind and into that kind's field; the fields of the
// other kinds keep their initial values.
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
    if (!known)
        reader.Fail("kind", "names no parameter kind '" + kind + "' (expected one of float, int, bool, trigger)");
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

using Parameters = std::vector<AnimatorControllerParameter>;
using Type = AnimatorControllerParameterType;
using Fits = bool (*)(Type);

bool IsFloat(Type type) { return type == Type::Float; }
bool IsTrigger(Type type) { return type == Type::Trigger; }
// Conditions are compared for equality as ints, with a bool as 0 or 1, so floats and triggers do
// not fit.
bool IsCondition(Type type) { return type == Type::Int || type == Type::Bool; }

// The index of the parameter of that name whose kind fits, or -1.
int IndexOf(const Parameters& parameters, const std::string& name, Fits fits) {
    // A parameter of the right name but the wrong kind counts as not found, so the caller's
    // message can name the kind it wanted.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].Name == name && fits(parameters[i].Type)) return static_cast<int>(i);
    return -1;
}

// The range is tested before the kind, so an index made up by a caller is refused rather than read
// out of bounds.
bool Names(const Parameters& parameters, int index, Fits fits) {
    return index >= 0 && static_cast<std::size_t>(index) < parameters.size() &&
           fits(parameters[static_cast<std::size_t>(index)].Type);
}

// The parameter a field names, which must be of a kind that fits.
int ReadParameterName(const AssetReader& reader, const std::string& key, const Parameters& parameters, Fits fits,
                      const char* kind) {
    const auto name = reader.Required<std::string>(key);
    const int index = IndexOf(parameters, name, fits);
    if (index < 0) reader.Fail(key, "names no " + std::string{kind} + " parameter '" + name + "'");
    return index;
}

// Clip names may repeat; the first clip of that name is taken.
int ReadClipName(const AssetReader& reader, const std::vector<AnimationClip>& clips) {
    const auto name = reader.Required<std::string>("clip");
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].Name == name) return static_cast<int>(i);
    // Fail must not return, since no value follows it here.
    reader.Fail("clip", "names no clip '" + name + "'");
}

// The keys of "when" are parameter names and their values are what the parameters must equal. With
// a bool `armed` and an int `ammo`, {"armed": true, "ammo": 3} gives two conditions with values 1
// and 3, and both must hold.
void ReadConditions(const AssetReader& reader, const Parameters& parameters, AnimatorState& state) {
    const auto when = reader.OptionalObject("when");
    if (!when) return;
    for (const auto& item : when->Raw().items()) {
        const std::string& name = item.key();
        const int index = IndexOf(parameters, name, IsCondition);
        if (index < 0) when->Fail(name, "names no int or bool parameter");
        const bool isBool = parameters[static_cast<std::size_t>(index)].Type == Type::Bool;
        state.Conditions.push_back(
            {index, isBool ? static_cast<int>(when->Required<bool>(name)) : when->Required<int>(name)});
    }
}

// `entry` marks the first state, where the machine starts and which therefore needs no way in.
// Fields that are absent leave the state's own defaults, which stand for no clip, no speed
// parameter and no trigger.
AnimatorState ReadState(const AssetReader& reader, const Parameters& parameters,
                        const std::vector<AnimationClip>& clips, bool entry) {
    AnimatorState state;
    state.Name = reader.Required<std::string>("name");
    if (state.Name.empty()) reader.Fail("name", "must not be empty");
    if (reader.Has("clip")) state.Clip = ReadClipName(reader, clips);
    if (reader.Has("speed")) state.Speed = ReadParameterName(reader, "speed", parameters, IsFloat, "float");
    if (reader.Has("trigger")) state.Trigger = ReadParameterName(reader, "trigger", parameters, IsTrigger, "trigger");
    ReadConditions(reader, parameters, state);
    reader.Read("final", state.Final);
    // Such a state could not be reached: Animator enters a state through its trigger or through a
    // write to a parameter that its conditions name.
    if (!entry && state.Trigger < 0 && state.Conditions.empty())
        reader.Fail("name",
                    "'" + state.Name + "' needs a 'trigger' or a 'when': only the first state is entered without one");
    return state;
}

// Whether every index of the state names what it must.
bool Resolves(const AnimatorState& state, const Parameters& parameters, std::size_t clips) {
    // The count is cast to int so that a negative Clip, meaning none, passes; compared as unsigned
    // it would look huge and be refused. For Speed and Trigger, -1 alone means none.
    if (state.Clip >= static_cast<int>(clips)) return false;
    if (state.Speed != -1 && !Names(parameters, state.Speed, IsFloat)) return false;
    if (state.Trigger != -1 && !Names(parameters, state.Trigger, IsTrigger)) return false;
    for (const AnimatorCondition& condition : state.Conditions)
        if (!Names(parameters, condition.Parameter, IsCondition)) return false;
    return true;
}

}  // namespace

// Expects indices already resolved, as Read delivers them, and fills in the name hashes itself.
// Throws std::invalid_argument on the first broken rule.
AnimatorController::AnimatorController(std::vector<AnimatorControllerParameter> parameters,
                                       std::vector<AnimationClip> clips, std::vector<AnimatorState> states)
    : _parameters(std::move(parameters)), _clips(std::move(clips)), _states(std::move(states)) {
    _nameHashes.reserve(_parameters.size());
    for (const auto& parameter : _parameters) {
        const int hash = Animator::StringToHash(parameter.Name);
        // Hashes are compared rather than names because FindParameter knows nothing else: two
        // names with one hash could not be told apart.
        if (std::find(_nameHashes.begin(), _nameHashes.end(), hash) != _nameHashes.end())
            throw std::invalid_argument("Parameter '" + parameter.Name +
                                        "' is declared twice (or its name hash is taken).");
        // Pushed before the trigger's reset below, which takes the new size minus one as this
        // parameter's index.
        _nameHashes.push_back(hash);
        // A trigger starts reset whatever the caller put in.
        if (parameter.Type == AnimatorControllerParameterType::Trigger)
            _parameters[_nameHashes.size() - 1].DefaultBool = false;
    }
    // Written as a negated comparison so that a NaN length is refused as well.
    for (const auto& clip : _clips)
        if (!(clip.Length >= 0.0f)) throw std::invalid_argument("Clip '" + clip.Name + "' has a negative length.");
    for (std::size_t i = 0; i < _states.size(); ++i) {
        AnimatorState& state = _states[i];
        // Overwrites whatever hash the caller supplied. The loop below can compare hashes because
        // the earlier states have theirs by then.
        state.NameHash = Animator::StringToHash(state.Name);
        for (std::size_t j = 0; j < i; ++j)
            if (_states[j].NameHash == state.NameHash)
                throw std::invalid_argument("State '" + state.Name + "' is declared twice.");
        if (!Resolves(state, _parameters, _clips.size()))
            throw std::invalid_argument("State '" + state.Name + "' names a clip or parameter the controller lacks.");
    }
    FillSlots();
}

// Builds an open-addressed table whose size is a power of two and at least twice the parameter
// count: 5 parameters need 10 slots and get 16. At least half the slots stay empty, so the probing
// here and in FindParameter comes to an end, and masking can replace a modulo.
void AnimatorController::FillSlots() {
    std::size_t size = 4;
    while (size < 2 * _nameHashes.size()) size *= 2;
    _slots.assign(size, 0);
    for (std::size_t i = 0; i < _nameHashes.size(); ++i) {
        // The cast keeps a negative hash usable: -1 becomes 0xFFFFFFFF, which in 16 slots gives
        // slot 15. If that is taken, the next one tried wraps round to 0.
        std::size_t slot = static_cast<std::uint32_t>(_nameHashes[i]) & (size - 1);
        while (_slots[slot]) slot = (slot + 1) & (size - 1);
        // Stored plus one, because 0 marks an empty slot; parameter 0 is kept as 1.
        _slots[slot] = static_cast<int>(i) + 1;
    }
}

std::unique_ptr<AnimatorController> AnimatorController::Read(const AssetReader& reader) {
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<int> hashes;
    for (const AssetReader& item : reader.Array("parameters", false)) {
        AnimatorControllerParameter parameter = ReadParameter(item);
        const int hash = Animator::StringToHash(parameter.Name);
        // The constructor would refuse this too, but here the error can point at the item. The
        // message names the earlier parameter, which may be spelled differently if just the hashes
        // collide.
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
    std::vector<AnimatorState> states;
    for (const AssetReader& item : reader.Array("states", false)) {
        // `states.empty()` is true for the first item alone, which makes it the entry state.
        AnimatorState state = ReadState(item, parameters, clips, states.empty());
        for (const AnimatorState& earlier : states)
            if (earlier.Name == state.Name) item.Fail("name", "repeats state '" + state.Name + "'");
        states.push_back(std::move(state));
    }
    return std::make_unique<AnimatorController>(std::move(parameters), std::move(clips), std::move(states));
}

// Follows the same path of slots as FillSlots, so reaching an empty slot proves the hash is
// absent, and its 0 minus one gives -1. The table has at least 4 slots even without parameters, so
// the mask is valid.
int AnimatorController::FindParameter(int nameHash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = static_cast<std::uint32_t>(nameHash) & mask;; slot = (slot + 1) & mask) {
        const int entry = _slots[slot];
        if (!entry || _nameHashes[static_cast<std::size_t>(entry - 1)] == nameHash) return entry - 1;
    }
}

}  // namespace engine
