#pragma once

#include <cstdint>
#include <string_view>

namespace BehaviourTree {

// The outcome of one evaluation of a node.
enum class NodeState : std::int32_t {
    RUNNING = 0,
    SUCCESS = 1,
    FAILURE = 2,
};

std::string_view EnumName(NodeState state);

}  // namespace BehaviourTree
