#include "Settings/PoolSettingsReader.h"

#include "engine/core/Template.h"

PoolProperties ReadPoolProperties(const engine::AssetReader& reader) {
    PoolProperties properties;
    const auto prefab = reader.Required<std::string>("Prefab");
    properties.Prefab = engine::TemplateLibrary::Find(prefab);
    if (!properties.Prefab) reader.Fail("Prefab", "names no template '" + prefab + "'");
    reader.Read("FillOnInit", properties.FillOnInit);
    reader.Read("ExpansionSize", properties.ExpansionSize);
    return properties;
}
