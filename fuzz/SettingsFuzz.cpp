// The settings asset's reader.
#include "FuzzInput.h"
#include "Settings/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "GameSettings.json",
                    [](const engine::AssetReader& reader, const engine::Json&) { GameSettings::Read(reader); });
    // Zero tells libFuzzer that the input ran normally and may be kept in its corpus.
    return 0;
}
