#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeName.h"

// A static registry of one object per type, filled once at start-up by the composition root.
// The key is the type named at registration, not the object's run-time type. The game never
// replaces or removes an entry.
class ServiceLocator {
public:
    ServiceLocator() = delete;

    // Registers an object that lives elsewhere (a scene component, a settings group).
    // A null pointer is stored like any other.
    template <typename T>
    static void Register(T* instance) {
        auto& services = GetRegistry().Services;
        if (services.contains(typeid(T)))
            throw std::logic_error("Service of type " + engine::SimpleTypeName<T>() + " is already registered.");
        services.emplace(typeid(T), instance);
    }

    // Registers an object the registry keeps for the whole run. On failure the object is
    // dropped and the first registration stays.
    template <typename T>
    static void Register(std::unique_ptr<T> instance) {
        // Everything that can fail comes before the entry, so no entry outlives its object.
        std::shared_ptr<T> kept{std::move(instance)};
        auto& owned = GetRegistry().Owned;
        owned.reserve(owned.size() + 1);
        Register<T>(kept.get());
        owned.push_back(std::move(kept));
    }

    template <typename T>
    static T* Resolve() {
        auto& services = GetRegistry().Services;
        auto found = services.find(typeid(T));
        if (found == services.end())
            throw std::logic_error("No singleton service of type " + engine::SimpleTypeName<T>() + " is registered.");
        return std::any_cast<T*>(found->second);
    }

    // Empties the registry and frees the objects it keeps, last registered first. The game
    // registers once per run; a process that plays one scene after another (tests, benchmarks)
    // calls this between them.
    static void Reset() {
        Registry& registry = GetRegistry();
        registry.Services.clear();
        registry.FreeOwned();
    }

private:
    struct Registry {
        Registry() = default;
        Registry(const Registry&) = delete;
        Registry& operator=(const Registry&) = delete;
        // Owned services are freed last registered first: one may use those registered before it.
        ~Registry() { FreeOwned(); }
        void FreeOwned() {
            while (!Owned.empty()) Owned.pop_back();
        }
        std::unordered_map<std::type_index, std::any> Services;
        std::vector<std::shared_ptr<void>> Owned;
    };

    static Registry& GetRegistry() {
        static Registry registry;
        return registry;
    }
};
