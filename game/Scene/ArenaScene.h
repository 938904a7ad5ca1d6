#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"

class GameSettings;

// The arena as the editor made it: the game's component types, the templates and the scene,
// assembled from an asset folder.
namespace ArenaScene {

inline constexpr const char* SCENE_FILE = "Scene/Arena.json";
inline constexpr const char* TEMPLATES_FOLDER = "Templates";

// Makes every component type known to the assembler by its name.
void RegisterComponents();

// Points the resources at the folder, registers its templates and assembles its scene.
// Nothing runs until the scene is loaded. A template that cannot be built fails here, and so
// does what no single asset shows (CheckScene).
void Assemble(engine::Scene& scene, const std::string& assetsFolder);

// The scene starts with its GameInstaller, and every enemy the pools make has the hit time of
// its attack in the installer's settings; an AssetError naming the file and what is missing
// otherwise.
void CheckScene(const engine::Scene& scene, const std::string& file);
void CheckHitTimes(const GameSettings& settings);

// Forgets what a played scene left in the game's process-wide state: the services, the event
// subscriptions, the debug draw actions and the loaded assets. The game plays one scene per
// run; tests and benchmarks, which play one after another in one process, call this between
// them, once the engine of the last one has ended.
void Reset();

// Builds each template once where nothing runs; the first that fails throws its error.
void TryTemplates(const std::vector<const engine::Template*>& templates);

}  // namespace ArenaScene
