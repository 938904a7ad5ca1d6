/*
 * Each evaluation restarts at the first child, not at the one that was running; an empty list
 * fails.
 */
#include "Utilities/BehaviourTree/Selector.h"

namespace BehaviourTree {

NodeState Selector::Evaluate() {
    for (const auto& child : *_childNodes) {
        const NodeState state = child->Evaluate();
        if (state != NodeState::FAILURE) return state;
    }
    return NodeState::FAILURE;
}

}  // namespace BehaviourTree
