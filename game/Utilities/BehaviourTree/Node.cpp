#include "Utilities/BehaviourTree/Node.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "Utilities/BehaviourTree/NodeBlock.h"

namespace BehaviourTree {

Node::Node(std::optional<engine::CancellationTokenSource> cancellationTokenSource)
    : _cancellationTokenSource(std::move(cancellationTokenSource),
                               NodeBlock::Open() && NodeBlock::Open()->Contains(this)) {}

void* Node::operator new(std::size_t size) {
    // A type's size is a multiple of its alignment, so the largest power of two that divides the
    // size, up to the most any type needs, is enough: nodes lie with no padding between them.
    const std::size_t alignment = std::min(size & -size, alignof(std::max_align_t));
    if (NodeBlock* block = NodeBlock::Open()) return block->Allocate(size, alignment);
    return ::operator new(size);
}

void Node::operator delete(Node* node, std::destroying_delete_t) {
    const bool inBlock = node->_cancellationTokenSource.Flag();
    node->~Node();
    if (!inBlock) ::operator delete(node);
}

}  // namespace BehaviourTree
