#pragma once

#include "Utilities/BehaviourTree/Node.h"

namespace BehaviourTree {

// Runs for a time of scaled game time after its first evaluation, then succeeds once; the
// next evaluation starts a new run.
class Delay : public Node {
public:
    explicit Delay(float delayTime) : _delayTime(delayTime) {}

    NodeState Evaluate() override;

private:
    const float _delayTime;   // seconds
    float _startTime = 0.0f;  // game time when the current run began
    bool _isRunning = false;
};

}  // namespace BehaviourTree
