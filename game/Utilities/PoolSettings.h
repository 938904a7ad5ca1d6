#pragma once

#include <utility>
#include <vector>

#include "engine/core/Template.h"

// How one key of a pool makes its instances: the template, whether it is filled when the
// pool is initialised, and how many instances each growth step makes.
struct PoolProperties {
    static constexpr int MAX_EXPANSION_SIZE = 10000;

    const engine::Template* Prefab = nullptr;
    bool FillOnInit = true;
    int ExpansionSize = 1;
};

// Per key, in the order the pool sets its keys up.
template <typename TEnum>
struct PoolSettingsOf {
    std::vector<std::pair<TEnum, PoolProperties>> Properties;

    const PoolProperties* Find(TEnum key) const {
        for (const auto& [k, p] : Properties)
            if (k == key) return &p;
        return nullptr;
    }
};
