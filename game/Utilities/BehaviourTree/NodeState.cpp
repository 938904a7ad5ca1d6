/*
 * Maps each state to its spelled name; a value outside the enumeration, possible through a cast,
 * gives an empty view.
 */
#include "Utilities/BehaviourTree/NodeState.h"

namespace BehaviourTree {

std::string_view EnumName(NodeState state) {
    switch (state) {
        case NodeState::RUNNING: return "RUNNING";
        case NodeState::SUCCESS: return "SUCCESS";
        case NodeState::FAILURE: return "FAILURE";
    }
    return {};
}

}  // namespace BehaviourTree
