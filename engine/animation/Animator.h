#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

class ComponentReader;

// Holds the parameter values of a character's animation state: the parameters its controller
// declares, addressed by name or by name hash. Nothing is played; the state is what the game
// writes and reads, so that tests, the headless log and the window can see it. Triggers stay
// set until they are reset or the animator is rebound.
//
// The controller's states make a small machine, moved by writes and by the clock alone: it
// starts in the first state and comes back to it on a rebind, when the animator is disabled,
// and when the clip of a state that is not final has played to its end. Setting a trigger
// enters the first state that it leads to whose conditions hold (again, if it is already
// there); a write of an int or bool that makes the conditions of a state without a trigger
// hold enters that one. Nothing leaves a final state but a rebind or a disable.
//
// A call naming a parameter the controller lacks, or one of another kind, logs a warning
// ("Parameter 'X' does not exist.", "Parameter 'X' is of type bool, not float.") and changes
// nothing; a getter then returns 0 or false. Without a controller every call warns
// "Animator has no AnimatorController." the same way.
class Animator final : public Component {
public:
    // A stable 32-bit FNV-1a hash of the name: the same in every run and on every platform.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    AnimatorController* Controller() const { return _controller; }
    // Every parameter takes its default.
    void SetController(AnimatorController* controller);

    // Playback speed factor of the whole animator; untouched by Rebind.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;

    // Returns every parameter to its controller's default and resets the triggers.
    void Rebind();

    // The clips of the controller, in its order; none without a controller.
    const std::vector<AnimationClip>& AnimationClips() const;

    // The state now and how far its clip has played, at the animator's speed times the
    // state's speed parameter; no state without a controller or without states.
    AnimatorStateInfo CurrentStateInfo() const;
    // Where in the controller's states the machine went last; that state's clip may have
    // ended since, which CurrentStateInfo tells. Cheap, for whoever asks every frame.
    std::size_t EnteredState() const { return _state; }

    // Raised with the trigger's name hash each time a trigger is set.
    Signal<int> OnTriggerSet;

    // Editor data: "controller", the resource path of an AnimatorController asset (optional).
    void ReadEditorData(const ComponentReader& reader);

protected:
    void OnDisable() override { _state = 0; }

private:
    struct ParameterValue {
        float Float = 0.0f;
        int Int = 0;
        bool Bool = false;
    };
    using Type = AnimatorControllerParameterType;

    // The value of the parameter of that hash and kind, or none after a warning. `name` is
    // what the caller used, empty when it used a hash; `orTrigger` lets a bool read a trigger.
    ParameterValue* Find(int id, std::string_view name, Type kind);
    const ParameterValue* Find(int id, std::string_view name, Type kind, bool orTrigger) const;
    void SetTriggerState(int id, std::string_view name, bool set);
    void WriteFloat(int id, std::string_view name, float value);
    // Writes an int or a bool (0 or 1) and enters the state that the change lets in.
    void SetCondition(int id, std::string_view name, Type kind, int value);
    int ConditionValue(int parameter) const;
    bool Holds(const AnimatorState& state) const;
    float Played(const AnimatorState& state) const;
    // Keeps what the clip has played when its pace changes, so that the change counts from now.
    void Rebase();
    void EnterLedBy(int trigger);
    void EnterHeldAfterChangeOf(int parameter);
    void Enter(std::size_t state);

    AnimatorController* _controller = nullptr;
    std::vector<ParameterValue> _values;  // parallel to the controller's parameters
    float _speed = 1.0f;
    std::size_t _state = 0;  // into the controller's states
    double _since = 0.0;  // game time
    float _playedBefore = 0.0f;  // of the state's clip, at _since
};

}  // namespace engine
