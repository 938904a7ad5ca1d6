#pragma once

#include <string>

#include "engine/core/Scene.h"

// The arena as the editor made it: the game's component types, the templates and the scene,
// assembled from an asset folder.
namespace ArenaScene {

inline constexpr const char* SCENE_FILE = "Scene/Arena.json";
inline constexpr const char* TEMPLATES_FOLDER = "Templates";

// Makes every component type known to the assembler by its name.
void RegisterComponents();

// Points the resources at the folder, registers its templates and assembles its scene.
// Nothing runs until the scene is loaded.
void Assemble(engine::Scene& scene, const std::string& assetsFolder);

}  // namespace ArenaScene
