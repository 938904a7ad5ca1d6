#pragma once

#include <cstddef>
#include <new>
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

    // A node made while its tree is built lies in the tree's block (NodeBlock), which frees
    // it with the tree; others are the heap's.
    static void* operator new(std::size_t size);
    static void operator delete(Node* node, std::destroying_delete_t);

protected:
    // A source is a handle: the node shares the caller's source, so cancelling it cancels
    // the waits the node started with its token. std::nullopt is none.
    explicit Node(std::optional<engine::CancellationTokenSource> cancellationTokenSource = std::nullopt);

    std::optional<engine::CancellationTokenSource> _cancellationTokenSource;

private:
    const bool _inBlock;
};

}  // namespace BehaviourTree
