/*
 * Turns a parameter's name or hash into an index of `_values`, writes there and lets that index
 * decide whether the state machine moves. No tick advances the states: how far a clip has played
 * is worked out from `_since`, `_playedBefore` and the pace whenever it is asked. A change of pace
 * therefore has to go through Rebase before the new value is stored. Find guards the parameter
 * calls, so what runs behind it can index the controller's lists without checks of its own.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/SceneAssembler.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

// The rebind sizes `_values` for the new controller; without it, indices found in the new
// parameters would point into the old values.
void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    Rebind();
}

void Animator::Rebind() {
    _state = 0;
    _values.clear();
    if (!_controller) return;
    _values.reserve(_controller->Parameters().size());
    for (const auto& parameter : _controller->Parameters())
        _values.push_back({parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool});
}

// The empty list is static so that the returned reference stays valid when there is no controller.
const std::vector<AnimationClip>& Animator::AnimationClips() const {
    static const std::vector<AnimationClip> NONE;
    return _controller ? _controller->AnimationClips() : NONE;
}

// The result points into `_values`, so callers get the parameter's index back by subtracting
// `_values.data()`. It must not be kept across a Rebind, which refills that vector.
const Animator::ParameterValue* Animator::Find(int id, std::string_view name, Type kind, bool orTrigger) const {
    if (!_controller) {
        Log::Warning("Animator has no AnimatorController.");
        return nullptr;
    }
    const int index = _controller->FindParameter(id);
    if (index < 0) {
        Log::Warning(name.empty() ? fmt::format("Parameter 'Hash {}' does not exist.", id)
                                  : fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    const auto& parameter = _controller->Parameters()[static_cast<std::size_t>(index)];
    // A trigger keeps its set state in the Bool field, which is why a bool getter can read it
    // without conversion.
    const bool readsTrigger = orTrigger && parameter.Type == Type::Trigger;
    if (parameter.Type != kind && !readsTrigger) {
        Log::Warning(fmt::format("Parameter '{}' is of type {}, not {}.", parameter.Name, ToString(parameter.Type),
                                 ToString(kind)));
        return nullptr;
    }
    return &_values[static_cast<std::size_t>(index)];
}

// Casting const away is sound because this overload runs on a non-const animator. It passes false
// for `orTrigger`, so SetBool on a trigger warns and writes nothing.
Animator::ParameterValue* Animator::Find(int id, std::string_view name, Type kind) {
    return const_cast<ParameterValue*>(std::as_const(*this).Find(id, name, kind, false));
}

// Rebase has to see the old speed. With a 2 s clip, 1 s at speed 1 has played 0.5; doubling the
// speed without it would count that second again at 2 and jump to 1.0.
void Animator::SetSpeed(float speed) {
    Rebase();
    _speed = speed;
}

void Animator::SetFloat(std::string_view name, float value) { WriteFloat(StringToHash(name), name, value); }
void Animator::SetFloat(int id, float value) { WriteFloat(id, {}, value); }

void Animator::WriteFloat(int id, std::string_view name, float value) {
    auto* p = Find(id, name, Type::Float);
    if (!p) return;
    const auto& states = _controller->States();
    // The pace changes just when this parameter drives the current state's speed; a state without
    // one has a negative index that matches nothing. Played reads the stored float, so this comes
    // before the write.
    if (!states.empty() && states[_state].Speed == static_cast<int>(p - _values.data())) Rebase();
    p->Float = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    SetCondition(StringToHash(name), name, Type::Int, value);
}
void Animator::SetInteger(int id, int value) { SetCondition(id, {}, Type::Int, value); }
void Animator::SetBool(std::string_view name, bool value) {
    SetCondition(StringToHash(name), name, Type::Bool, value ? 1 : 0);
}
void Animator::SetBool(int id, bool value) { SetCondition(id, {}, Type::Bool, value ? 1 : 0); }

void Animator::SetCondition(int id, std::string_view name, Type kind, int value) {
    auto* p = Find(id, name, kind);
    if (!p) return;
    const int parameter = static_cast<int>(p - _values.data());
    // Writing the value already there changes nothing, so a game that writes the same bool each
    // frame does not keep restarting the clip.
    if (ConditionValue(parameter) == value) return;
    if (kind == Type::Bool)
        p->Bool = value != 0;
    else
        p->Int = value;
    EnterHeldAfterChangeOf(parameter);
}

void Animator::SetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), name, true); }
void Animator::SetTrigger(int id) { SetTriggerState(id, {}, true); }
void Animator::ResetTrigger(std::string_view name) { SetTriggerState(StringToHash(name), name, false); }
void Animator::ResetTrigger(int id) { SetTriggerState(id, {}, false); }

// Unlike an int or bool, a trigger that is already set acts again when set again. Resetting one
// moves no state and raises no signal.
void Animator::SetTriggerState(int id, std::string_view name, bool set) {
    auto* p = Find(id, name, Type::Trigger);
    if (!p) return;
    p->Bool = set;
    if (!set) return;
    EnterLedBy(static_cast<int>(p - _values.data()));
    // Raised last, so listeners find the trigger set and the state already entered, and also
    // raised when no state took the trigger.
    OnTriggerSet.Call(id);
}

int Animator::ConditionValue(int parameter) const {
    const ParameterValue& value = _values[static_cast<std::size_t>(parameter)];
    return _controller->Parameters()[static_cast<std::size_t>(parameter)].Type == Type::Bool ? (value.Bool ? 1 : 0)
                                                                                             : value.Int;
}

// A state without conditions holds, so its trigger alone is enough to enter it.
bool Animator::Holds(const AnimatorState& state) const {
    for (const AnimatorCondition& condition : state.Conditions)
        if (ConditionValue(condition.Parameter) != condition.Value) return false;
    return true;
}

// The first match in the controller's order wins, and the search ends there even if Enter refuses
// to leave a final state.
void Animator::EnterLedBy(int trigger) {
    const auto& states = _controller->States();
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].Trigger == trigger && Holds(states[i])) return Enter(i);
}

// States that do not name the parameter are passed over even if they hold, so an unrelated write
// cannot restart them. A state with neither trigger nor conditions is not entered this way.
void Animator::EnterHeldAfterChangeOf(int parameter) {
    const auto& states = _controller->States();
    const auto names = [parameter](const AnimatorCondition& condition) { return condition.Parameter == parameter; };
    // The changed value now holds for a state that names it, so that state was not held before.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].Trigger < 0 && std::ranges::any_of(states[i].Conditions, names) && Holds(states[i]))
            return Enter(i);
}

void Animator::Enter(std::size_t state) {
    // Asks for the state as seen now, not `_state`: a clip that has run out counts as being back
    // in the first state, and that state's Final flag is the one that decides.
    const AnimatorState* now = CurrentStateInfo().State;
    if (now && now->Final) return;
    _state = state;
    _since = Time::GameTime();
    _playedBefore = 0.0f;
}

// Without a clip there is no progress to keep, and Played would index the clips with a negative
// number.
void Animator::Rebase() {
    if (!_controller || _controller->States().empty() || _controller->States()[_state].Clip < 0) return;
    _playedBefore = Played(_controller->States()[_state]);
    _since = Time::GameTime();
}

// A fraction of the clip that may exceed 1, which is how CurrentStateInfo notices the end. A 2 s
// clip at speed 1.5 with a speed parameter of 2 runs at rate 3, so 0.5 s adds 0.75. The state must
// have a clip.
float Animator::Played(const AnimatorState& state) const {
    const float length = _controller->AnimationClips()[static_cast<std::size_t>(state.Clip)].Length;
    const float rate = _speed * (state.Speed >= 0 ? _values[static_cast<std::size_t>(state.Speed)].Float : 1.0f);
    // A clip of no length counts as played out at once, which also avoids dividing by zero.
    if (length <= 0.0f) return 1.0f;
    return std::max(0.0f, _playedBefore + static_cast<float>(Time::GameTime() - _since) * rate / length);
}

// The return to the first state is only reported here, not stored: `_state` keeps the state last
// entered. A state without a clip has no end and stays until another is entered.
AnimatorStateInfo Animator::CurrentStateInfo() const {
    if (!_controller || _controller->States().empty()) return {};
    const auto& states = _controller->States();
    const AnimatorState& state = states[_state];
    if (state.Clip < 0) return {&state, 0.0f};
    const float played = Played(state);
    // The first state is exempt because there is nowhere to return to; like a final state, it
    // stays at 1 once its clip has ended.
    if (played >= 1.0f && !state.Final && _state != 0) return {&states.front(), 0.0f};
    return {&state, std::min(played, 1.0f)};
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Float, false);
    return p ? p->Float : 0.0f;
}
float Animator::GetFloat(int id) const {
    const auto* p = Find(id, {}, Type::Float, false);
    return p ? p->Float : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Int, false);
    return p ? p->Int : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = Find(id, {}, Type::Int, false);
    return p ? p->Int : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = Find(StringToHash(name), name, Type::Bool, true);
    return p && p->Bool;
}
bool Animator::GetBool(int id) const {
    const auto* p = Find(id, {}, Type::Bool, true);
    return p && p->Bool;
}

// SetController runs with a null controller too, and Rebind then leaves the values empty.
void Animator::ReadEditorData(const ComponentReader& reader) {
    AnimatorController* controller = nullptr;
    reader.Asset("controller", controller, true);
    SetController(controller);
}

}  // namespace engine
