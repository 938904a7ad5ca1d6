/*
 * Polls game time against the start stored by the first call of a run; with a delay of 0 that same
 * call already succeeds.
 */
#include "Utilities/BehaviourTree/Misc/Delay.h"

#include "engine/time/Time.h"

namespace BehaviourTree {

NodeState Delay::Evaluate() {
    const auto now = static_cast<float>(engine::Time::GameTime());
    if (!_isRunning) {
        _startTime = now;
        _isRunning = true;
    }
    if (now - _startTime >= _delayTime) {
        _isRunning = false;
        return NodeState::SUCCESS;
    }
    return NodeState::RUNNING;
}

}  // namespace BehaviourTree
