#pragma once

#include <string>

#include "Utilities/EnumField.h"
#include "Utilities/PoolSettings.h"
#include "engine/resources/AssetReader.h"

// One key's pool properties; "Prefab" names a template of the TemplateLibrary, so the templates
// must be registered before the settings are read.
PoolProperties ReadPoolProperties(const engine::AssetReader& reader);

// The pool settings in the object field `key`: its "Properties" map enumerator names to pool
// properties, kept in the authored order, which is the order the pool sets its keys up.
template <typename TEnum>
PoolSettingsOf<TEnum> ReadPoolSettings(const engine::AssetReader& group, const std::string& key) {
    const engine::AssetReader settings = group.Object(key);
    PoolSettingsOf<TEnum> poolSettings;
    for (const auto& [name, properties] : settings.Members("Properties", false)) {
        const TEnum type = EnumFromName<TEnum>(settings, "Properties." + name, name);
        poolSettings.Properties.emplace_back(type, ReadPoolProperties(properties));
    }
    return poolSettings;
}
