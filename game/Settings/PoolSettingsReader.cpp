#include "Settings/PoolSettingsReader.h"

#include "engine/core/Template.h"

PoolProperties ReadPoolProperties(const engine::AssetReader& reader) {
    PoolProperties properties;
    const auto prefab = reader.Required<std::string>("Prefab");
    properties.Prefab = engine::TemplateLibrary::Find(prefab);
    if (!properties.Prefab) reader.Fail("Prefab", "names no template '" + prefab + "'");
    reader.Read("FillOnInit", properties.FillOnInit);
    // Every growth step makes this many instances at once; beyond the bound it exhausts memory.
    reader.Read("ExpansionSize", properties.ExpansionSize, engine::Between(1, PoolProperties::MAX_EXPANSION_SIZE));
    return properties;
}
