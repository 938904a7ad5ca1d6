// A template's tree, built where nothing runs, as the arena's assembly tries every template.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "Template.json", [](const engine::AssetReader&, const engine::Json& json) {
        engine::Scene trial;
        engine::SceneAssembler::BuildTree(trial, json, "Template.json", nullptr);
    });
    return 0;
}
