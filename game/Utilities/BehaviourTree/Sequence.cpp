/*
 * Keeps no position between evaluations, so children that already succeeded are evaluated again;
 * an empty list succeeds.
 */
#include "Utilities/BehaviourTree/Sequence.h"

namespace BehaviourTree {

NodeState Sequence::Evaluate() {
    for (const auto& child : *_childNodes) {
        const NodeState state = child->Evaluate();
        if (state != NodeState::SUCCESS) return state;
    }
    return NodeState::SUCCESS;
}

}  // namespace BehaviourTree
