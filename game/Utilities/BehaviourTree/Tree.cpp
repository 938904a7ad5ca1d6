#include "Utilities/BehaviourTree/Tree.h"

#include <new>

#include "engine/memory/Arena.h"

namespace BehaviourTree {

void* Tree::operator new(std::size_t size) {
    if (engine::Arena* arena = engine::Arena::OfInstance())
        if (void* tree = arena->Allocate(size, alignof(std::max_align_t))) return tree;
    return ::operator new(size);
}

void Tree::operator delete(void* tree) { ::operator delete(tree); }

void Tree::Initialize() {
    const engine::ArenaScope building{engine::Arena::Of(this)};
    const NodeBlock::Scope nodes{_block};
    _root = SetupTree();
    // The tree, what SetupTree allocated (a blackboard) and the nodes lie one after the other.
    if (engine::Arena* arena = engine::Arena::Of(this)) arena->MarkHot(this, _block.End());
}

}  // namespace BehaviourTree
