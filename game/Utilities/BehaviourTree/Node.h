#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "Utilities/BehaviourTree/NodeState.h"
#include "engine/async/Cancellation.h"

namespace BehaviourTree {

// An optional cancellation source, held out of the node: most nodes have none, and those that
// have one use it only when a wait starts, so that the tree's evaluations read fewer lines. The
// pointer's lowest bit, free by alignment, carries one flag of the holder's.
class SourceSlot {
public:
    SourceSlot(std::optional<engine::CancellationTokenSource> source, bool flag)
        : _bits(reinterpret_cast<std::uintptr_t>(source ? new engine::CancellationTokenSource(std::move(*source))
                                                        : nullptr) |
                (flag ? FLAG : 0)) {}
    ~SourceSlot() { delete Source(); }
    SourceSlot(const SourceSlot&) = delete;
    SourceSlot& operator=(const SourceSlot&) = delete;

    SourceSlot& operator=(const engine::CancellationTokenSource& source) {
        if (engine::CancellationTokenSource* held = Source())
            *held = source;
        else
            _bits = reinterpret_cast<std::uintptr_t>(new engine::CancellationTokenSource(source)) | (_bits & FLAG);
        return *this;
    }

    explicit operator bool() const { return Source() != nullptr; }
    const engine::CancellationTokenSource* operator->() const { return Source(); }
    bool Flag() const { return (_bits & FLAG) != 0; }

private:
    static constexpr std::uintptr_t FLAG = 1;
    static_assert(alignof(engine::CancellationTokenSource) > FLAG);

    engine::CancellationTokenSource* Source() const {
        return reinterpret_cast<engine::CancellationTokenSource*>(_bits & ~FLAG);
    }

    std::uintptr_t _bits;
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

    // Its flag: whether the node lies in its tree's block.
    SourceSlot _cancellationTokenSource;
};

}  // namespace BehaviourTree
