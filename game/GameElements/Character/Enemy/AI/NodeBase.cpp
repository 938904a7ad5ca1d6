#include "GameElements/Character/Enemy/AI/NodeBase.h"

#include <utility>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"
#include "Utilities/ServiceLocator.h"

EnemyBehaviourTree::NodeBase::NodeBase(const TaskContext& context, engine::CancellationTokenSource cts)
    : BehaviourTree::Node(std::move(cts)), _ownsContext(false), _context(&context) {}

EnemyBehaviourTree::NodeBase::NodeBase(const TreeParams& params, BlackBoard& blackBoard,
                                       engine::CancellationTokenSource cts)
    : BehaviourTree::Node(std::move(cts)),
      _ownsContext(true),
      _context(new TaskContext{&params, &blackBoard, ServiceLocator::Resolve<PlayerSystem>(),
                               ServiceLocator::Resolve<EnemySettings>()}) {}

EnemyBehaviourTree::NodeBase::~NodeBase() {
    if (_ownsContext) delete _context;
}

engine::CancellationToken EnemyBehaviourTree::NodeBase::TaskToken() const {
    return _cancellationTokenSource ? _cancellationTokenSource->Token() : engine::CancellationToken::None();
}
