// The character data readers: the same text as the player's properties and as an enemy's data.
#include "Data/Character/CharacterData.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput::Read(data, size, "Character.json", [](const engine::AssetReader& reader, const engine::Json&) {
        try {
            PlayerProperties::Read(reader);
        } catch (const engine::AssetError&) {
        }
        EnemyData::Read(reader);
    });
    return 0;
}
