/*
 * Reads number arrays of a fixed length from an asset's JSON; both vector readers go through one
 * shared check before they convert the elements to float.
 */
#include "engine/resources/VectorField.h"

#include <algorithm>

namespace engine {
namespace {

// Null stands for an absent key and makes the caller use its fallback. The length must match
// exactly, so [1, 2, 3] read as a Vector2 is refused, not cut short.
const Json* Numbers(const AssetReader& reader, const std::string& key, std::size_t count, const char* problem) {
    if (!reader.Has(key)) return nullptr;
    const Json& value = reader.Raw().at(key);
    if (!value.is_array() || value.size() != count ||
        !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); }))
        reader.Fail(key, problem);
    return &value;
}

}  // namespace

Vector2 ReadVector2(const AssetReader& reader, const std::string& key, Vector2 fallback) {
    const Json* value = Numbers(reader, key, 2, "must be an array of two numbers");
    return value ? Vector2{(*value)[0].get<float>(), (*value)[1].get<float>()} : fallback;
}

Vector3 ReadVector3(const AssetReader& reader, const std::string& key, Vector3 fallback) {
    const Json* value = Numbers(reader, key, 3, "must be an array of three numbers");
    return value ? Vector3{(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()} : fallback;
}

}  // namespace engine
