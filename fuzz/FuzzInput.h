#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Scene/ArenaScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Resources.h"

// What every reader's fuzz target shares: the shipped assets as the resources that fuzzed data
// may refer to, the game's component types and templates, and an engine for what asks for one.
// A reader may turn input down only with an AssetError; any other way out (another exception,
// a crash, a sanitizer report) is a finding.
namespace FuzzInput {

inline void SetUpOnce() {
    static const bool done = [] {
        static engine::Engine engine;
        engine::Resources::SetRoot(ARENA_ASSETS_DIR);
        ArenaScene::RegisterComponents();
        engine::SceneAssembler::RegisterTemplates(std::string{ARENA_ASSETS_DIR} + "/Templates");
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Parses and reads the input with `read`, which gets the reader of its root object.
template <typename F>
void Read(const std::uint8_t* data, std::size_t size, const std::string& file, F&& read) {
    SetUpOnce();
    try {
        const engine::Json json = engine::ParseJson(Text(data, size), file);
        read(engine::AssetReader{json, file}, json);
    } catch (const engine::AssetError&) {
        // Bad input, named: what a reader is for.
    }
}

}  // namespace FuzzInput
