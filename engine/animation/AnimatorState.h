#pragma once

#include <string>
#include <vector>

namespace engine {

// A value an int or bool parameter must hold for a state to be entered; a bool holds 0 or 1.
struct AnimatorCondition {
    int Parameter = -1;  // index into the controller's parameters
    int Value = 0;
};

// One state of a controller's machine, with the names of its asset resolved to indices.
struct AnimatorState {
    std::string Name;
    int NameHash = 0;
    int Clip = -1;     // index into the clips; without one the state lasts until something else is entered
    int Speed = -1;    // a float parameter that scales the clip's playback; without one it plays at 1
    int Trigger = -1;  // the trigger parameter whose setting enters the state
    std::vector<AnimatorCondition> Conditions;
    bool Final = false;  // nothing leaves it but a rebind or a disable
};

// Where an animator's machine stands: its state, and how far the state's clip has played,
// from 0 at the entry to 1 at the clip's end (0 for a state without a clip).
struct AnimatorStateInfo {
    const AnimatorState* State = nullptr;
    float NormalizedTime = 0.0f;
};

}  // namespace engine
