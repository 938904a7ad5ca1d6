#pragma once

#include <optional>
#include <utility>

#include "Utilities/BehaviourTree/NodeState.h"
#include "engine/async/Cancellation.h"

namespace BehaviourTree {

// A node of a behaviour tree, evaluated once per call.
class Node {
public:
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual NodeState Evaluate() = 0;

protected:
    // A source is a handle: the node shares the caller's source, so cancelling it cancels
    // the waits the node started with its token. std::nullopt is none.
    explicit Node(std::optional<engine::CancellationTokenSource> cancellationTokenSource = std::nullopt)
        : _cancellationTokenSource(std::move(cancellationTokenSource)) {}

    std::optional<engine::CancellationTokenSource> _cancellationTokenSource;
};

}  // namespace BehaviourTree
