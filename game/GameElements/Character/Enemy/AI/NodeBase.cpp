#include "GameElements/Character/Enemy/AI/NodeBase.h"

#include <utility>

#include "GameElements/Character/Player/PlayerSystem.h"
#include "Settings/EnemySettings.h"
#include "Utilities/ServiceLocator.h"

EnemyBehaviourTree::NodeBase::NodeBase(const TreeParams& params, BlackBoard& blackBoard,
                                       engine::CancellationTokenSource cts)
    : BehaviourTree::Node(std::move(cts)),
      Params(params),
      _blackBoard(blackBoard),
      _playerSystem(ServiceLocator::Resolve<PlayerSystem>()),
      _enemySettings(ServiceLocator::Resolve<EnemySettings>()) {}

engine::CancellationToken EnemyBehaviourTree::NodeBase::TaskToken() const {
    return _cancellationTokenSource ? _cancellationTokenSource->Token() : engine::CancellationToken::None();
}
