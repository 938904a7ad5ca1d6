// The scene file's assembly, into a scene that never runs.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "Arena.json", [](const engine::AssetReader&, const engine::Json& json) {
        engine::Scene scene;
        engine::SceneAssembler::AssembleScene(scene, json, "Arena.json");
    });
    return 0;
}
