#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Utilities/IInitializablePoolable.h"
#include "Utilities/IPool.h"
#include "Utilities/IPoolableInitializationData.h"
#include "Utilities/PoolSettings.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/log/Log.h"

// Reusable instances of template objects, grouped by key. Idle instances stay inactive under one
// container per key; nothing is ever destroyed. `Pool<TEnum>` (one type argument) pools plain
// transforms, see the specialisation below.
template <typename TObject, typename TEnum = void>
class Pool : public IPoolOf<TObject, TEnum> {
    static_assert(std::is_base_of_v<engine::Component, TObject>, "A pool holds scene components.");
    static_assert(std::is_enum_v<TEnum>, "A pool's keys are the values of an enumeration.");

public:
    using PoolSettings = PoolSettingsOf<TEnum>;
    using PoolProperties = ::PoolProperties;

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void Initialize() final {
        for (const auto& [key, properties] : _poolSettings.Properties) CreatePool(key, properties);
    }

    TObject* Spawn(TEnum type) final {
        PoolTuple& pool = Find(type);
        if (pool.Stack.empty()) {
            ExpandPool(type);
            if (pool.Stack.empty()) ThrowEmptyStack(type, pool);
        }
        TObject* obj = pool.Stack.back();
        pool.Stack.pop_back();
        obj->GetGameObject().SetActive(true);
        return obj;
    }

    TObject* Spawn(TEnum type, float despawnDelay) {
        TObject* obj = Spawn(type);
        DespawnDelayed(obj, type, despawnDelay, engine::CancellationToken::None());
        return obj;
    }

    // The new source belongs to the caller; it alone can stop the timed despawn.
    TObject* Spawn(TEnum type, float despawnDelay, engine::CancellationTokenSource& cancellationTokenSource) {
        TObject* obj = Spawn(type);
        cancellationTokenSource = engine::CancellationTokenSource{};
        DespawnDelayed(obj, type, despawnDelay, cancellationTokenSource.Token());
        return obj;
    }

    template <typename TInitializationData>
        requires std::is_base_of_v<IPoolableInitializationData, TInitializationData>
    TObject* Spawn(TEnum type, TInitializationData data) {
        TObject* obj = Spawn(type);
        if (auto* poolable = As<IInitializablePoolableOf<TInitializationData>>(obj))
            poolable->OnSpawned(data);
        else
            engine::Log::Error(fmt::format("{0} is not IInitializablePoolable`1!", _typeName));
        return obj;
    }

    template <typename TInitializationData>
        requires std::is_base_of_v<IPoolableInitializationData, TInitializationData>
    TObject* Spawn(TEnum type, TInitializationData data, float despawnDelay,
                   engine::CancellationTokenSource& cancellationTokenSource) {
        TObject* obj = Spawn(type, std::move(data));
        cancellationTokenSource = engine::CancellationTokenSource{};
        DespawnDelayed(obj, type, despawnDelay, cancellationTokenSource.Token());
        return obj;
    }

    // An idle instance is left alone, so late timers and repeated returns change nothing.
    void Despawn(TObject* obj, TEnum type) final {
        if (!obj) throw std::invalid_argument(fmt::format("Despawn of a null {0}.", _typeName));
        engine::GameObject& object = obj->GetGameObject();
        if (!object.ActiveSelf()) return;
        object.SetActive(false);
        Find(type).Stack.push_back(obj);
        if (auto* poolable = As<IInitializablePoolable>(obj)) poolable->OnDespawned();
    }

    // Returns every handed-out instance found under the containers. A search by component type
    // would also find the containers of a pool of plain transforms, so such pools lack it.
    void DespawnAll()
        requires(!std::is_same_v<TObject, engine::Transform>)
    {
        for (auto& [key, pool] : _pools) {
            const std::vector<TObject*> found =
                pool.Container->GetGameObject().template GetComponentsInChildren<TObject>();
            for (TObject* obj : found)
                if (obj->GetGameObject().ActiveSelf()) Despawn(obj, key);
        }
    }

protected:
    explicit Pool(const PoolSettings& poolSettings) : _poolSettings(poolSettings) {}
    // The settings asset owns the settings; a temporary would leave the pool dangling.
    explicit Pool(const PoolSettings&&) = delete;

private:
    struct PoolTuple {
        std::vector<TObject*> Stack;  // idle instances, last in first out
        engine::Transform* Container = nullptr;
    };

    // Upcasts when the pooled type has the interface, else asks the instance's own type.
    template <typename TInterface>
    static TInterface* As(TObject* obj) {
        if constexpr (std::is_convertible_v<TObject*, TInterface*>)
            return obj;
        else
            return dynamic_cast<TInterface*>(obj);
    }

    PoolTuple* TryFind(TEnum type) {
        for (auto& [key, pool] : _pools)
            if (key == type) return &pool;
        return nullptr;
    }

    PoolTuple& Find(TEnum type) {
        if (PoolTuple* pool = TryFind(type)) return *pool;
        throw std::out_of_range(
            fmt::format("The key {0} is not present in the pool of {1}.", engine::EnumToString(type), _typeName));
    }

    void CreatePool(TEnum type, const PoolProperties& properties) {
        PoolTuple pool;
        pool.Container = &CreateParent(fmt::format("Pool_{0}_{1}", _typeName, engine::EnumToString(type)));
        if (properties.FillOnInit) ExpandPool(pool, properties);
        if (TryFind(type))
            throw std::invalid_argument(
                fmt::format("An item with the same key has already been added. Key: {0}", engine::EnumToString(type)));
        _pools.emplace_back(type, std::move(pool));
    }

    void ExpandPool(TEnum type) {
        PoolTuple& pool = Find(type);
        const PoolProperties* properties = _poolSettings.Find(type);
        if (!properties)
            throw std::logic_error(
                fmt::format("The settings of the pool of {0} have no properties for the key {1}.", _typeName,
                            engine::EnumToString(type)));
        ExpandPool(pool, *properties);
    }

    void ExpandPool(PoolTuple& pool, const PoolProperties& properties) {
        // Room for every instance of the key, so that despawns never grow the stack.
        const int total = pool.Container->ChildCount() + std::max(properties.ExpansionSize, 0);
        pool.Stack.reserve(static_cast<std::size_t>(total));
        for (int i = 0; i < properties.ExpansionSize; ++i)
            pool.Stack.push_back(Create(properties.Prefab, *pool.Container));
    }

    TObject* Create(const engine::Template* prefab, engine::Transform& parent) {
        if (!prefab) throw std::invalid_argument(fmt::format("{0} has no Prefab to instantiate.", parent.Name()));
        TObject& instance = engine::Instantiate<TObject>(*prefab, &parent);
        // What the creation hook builds for the instance alone (an enemy's tree) joins its arena.
        const engine::InstanceScope creating{instance.GetGameObject().GetArena()};
        instance.GetGameObject().SetActive(false);
        if (auto* poolable = As<IInitializablePoolable>(&instance)) poolable->OnCreated();
        return &instance;
    }

    // Built as a batch of one: the engine's CreateGameObject in a loaded scene reads the new
    // object's transform before it exists, a batch defers that to its end.
    static engine::Transform& CreateParent(std::string name) {
        engine::Scene& scene = engine::Engine::Current().GetScene();
        scene.BeginBatch();
        engine::GameObject* container = nullptr;
        try {
            container = &scene.CreateGameObject(std::move(name));
        } catch (...) {
            scene.EndBatch(nullptr);
            throw;
        }
        scene.EndBatch(container);
        return container->GetTransform();
    }

    [[noreturn]] void ThrowEmptyStack(TEnum type, const PoolTuple& pool) const {
        const PoolProperties* properties = _poolSettings.Find(type);
        throw std::logic_error(
            fmt::format("Stack empty: {0} has no idle instance and its growth made none (ExpansionSize {1}, "
                        "must be at least 1).",
                        pool.Container->GetGameObject().Name(), properties ? properties->ExpansionSize : 0));
    }

    // Runs on its own; a cancelled wait ends it silently, before any despawn.
    engine::FireAndForget DespawnDelayed(TObject* obj, TEnum type, float despawnDelay,
                                         engine::CancellationToken token) {
        co_await engine::Delay(despawnDelay, std::move(token));
        Despawn(obj, type);
    }

    const PoolSettings& _poolSettings;
    std::vector<std::pair<TEnum, PoolTuple>> _pools;  // in the order of Initialize
    const std::string _typeName = engine::SimpleTypeName<TObject>();
};

// A pool of plain effect objects: the transform of each instance, keyed by TEnum.
template <typename TEnum>
class Pool<TEnum, void> : public Pool<engine::Transform, TEnum> {
    using Base = Pool<engine::Transform, TEnum>;

public:
    explicit Pool(const typename Base::PoolSettings& poolSettings) : Base(poolSettings) {}
    explicit Pool(const typename Base::PoolSettings&&) = delete;
};
