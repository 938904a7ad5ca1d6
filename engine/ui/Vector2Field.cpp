/*
 * Reads a pair of numbers from JSON; a missing key gives the fallback, while a malformed value
 * such as [1, 2, 3] fails.
 */
#include "engine/ui/Vector2Field.h"

namespace engine {

Vector2 ReadVector2(const AssetReader& reader, const std::string& key, Vector2 fallback) {
    if (!reader.Has(key)) return fallback;
    const Json& value = reader.Raw().at(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        reader.Fail(key, "must be an array of two numbers");
    return {value[0].get<float>(), value[1].get<float>()};
}

}  // namespace engine
