// The save file's reader: any text is a record or an AssetError, and a record read back from
// what it writes is the same record.
#include <cstdlib>

#include "Data/SaveData.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "PlayerData", [](const engine::AssetReader& reader, const engine::Json&) {
        const SaveData record = SaveData::FromJson(reader);
        const std::string text = record.ToJson().dump(4);
        const engine::Json again = engine::ParseJson(text, "PlayerData");
        if (SaveData::FromJson(engine::AssetReader{again, "PlayerData"}).ToJson().dump(4) != text) std::abort();
    });
    return 0;
}
