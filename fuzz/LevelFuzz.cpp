// The level asset's reader, with the shipped player properties to refer to.
#include "Data/LevelData.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "Level.json",
                    [](const engine::AssetReader& reader, const engine::Json&) { LevelData::Read(reader); });
    return 0;
}
