/*
 * Folds the results of one full pass over the children into two flags; no result ends the loop
 * early, and an empty list yields FAILURE.
 */
#include "Utilities/BehaviourTree/Parallel.h"

namespace BehaviourTree {

NodeState Parallel::Evaluate() {
    bool anyRunning = false;
    bool anySucceeded = false;
    for (const auto& child : *_childNodes) {
        switch (child->Evaluate()) {
            case NodeState::RUNNING: anyRunning = true; break;
            case NodeState::SUCCESS: anySucceeded = true; break;
            case NodeState::FAILURE: break;
        }
    }
    if (anyRunning) return NodeState::RUNNING;
    return anySucceeded ? NodeState::SUCCESS : NodeState::FAILURE;
}

}  // namespace BehaviourTree
