#pragma once

// The handle through which the composition root initialises its pools, whatever they hold.
class IPool {
public:
    virtual ~IPool() = default;
    virtual void Initialize() = 0;
};

// A pool of components of type TObject, keyed by the enumeration TEnum.
template <typename TObject, typename TEnum>
class IPoolOf : public IPool {
public:
    virtual TObject* Spawn(TEnum type) = 0;
    virtual void Despawn(TObject* obj, TEnum type) = 0;
};
