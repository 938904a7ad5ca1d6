#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <utility>

#include "Utilities/BehaviourTree/NodeState.h"
#include "engine/async/Cancellation.h"

namespace BehaviourTree {

// An optional cancellation source, as std::optional holds it, but whose padding after the flag
// the holder's next member may use: a node keeps its own flag there and is one word smaller.
class SourceSlot {
public:
    explicit SourceSlot(std::optional<engine::CancellationTokenSource> source) : _engaged(source.has_value()) {
        if (_engaged) new (&_source) engine::CancellationTokenSource(std::move(*source));
    }
    ~SourceSlot() {
        if (_engaged) _source.~CancellationTokenSource();
    }
    SourceSlot(const SourceSlot&) = delete;
    SourceSlot& operator=(const SourceSlot&) = delete;

    SourceSlot& operator=(const engine::CancellationTokenSource& source) {
        if (_engaged) {
            _source = source;
        } else {
            new (&_source) engine::CancellationTokenSource(source);
            _engaged = true;
        }
        return *this;
    }

    explicit operator bool() const { return _engaged; }
    const engine::CancellationTokenSource& operator*() const { return _source; }
    const engine::CancellationTokenSource* operator->() const { return &_source; }

private:
    union {
        engine::CancellationTokenSource _source;
    };
    bool _engaged;
};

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

    [[no_unique_address]] SourceSlot _cancellationTokenSource;

private:
    const bool _inBlock;
};

}  // namespace BehaviourTree
