#include "Utilities/BehaviourTree/Node.h"

#include <new>

#include "Utilities/BehaviourTree/NodeBlock.h"

namespace BehaviourTree {

Node::Node(std::optional<engine::CancellationTokenSource> cancellationTokenSource)
    : _cancellationTokenSource(std::move(cancellationTokenSource)),
      _inBlock(NodeBlock::Open() && NodeBlock::Open()->Contains(this)) {}

void* Node::operator new(std::size_t size) {
    if (NodeBlock* block = NodeBlock::Open()) return block->Allocate(size, alignof(std::max_align_t));
    return ::operator new(size);
}

void Node::operator delete(Node* node, std::destroying_delete_t) {
    const bool inBlock = node->_inBlock;
    node->~Node();
    if (!inBlock) ::operator delete(node);
}

}  // namespace BehaviourTree
