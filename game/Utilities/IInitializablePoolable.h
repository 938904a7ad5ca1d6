#pragma once

#include <type_traits>

#include "Utilities/IPoolableInitializationData.h"

// Optional hooks of a pooled component, called by the pool when it makes and takes back an instance.
class IInitializablePoolable {
public:
    virtual ~IInitializablePoolable() = default;
    virtual void OnCreated() = 0;
    virtual void OnDespawned() = 0;
};

// The spawn hook for one kind of spawn data. The base is virtual so that a component with hooks
// for several kinds of data still has one OnCreated and one OnDespawned.
template <typename TInitializationData>
    requires std::is_base_of_v<IPoolableInitializationData, TInitializationData>
class IInitializablePoolableOf : public virtual IInitializablePoolable {
public:
    virtual void OnSpawned(TInitializationData data) = 0;
};
