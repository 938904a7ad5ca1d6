/*
 * Reads a colour from an asset field, taking the fallback only when the key is absent.
 */
#include "engine/presentation/ColorField.h"

#include <algorithm>

namespace engine {

Color ReadColor(const AssetReader& reader, const std::string& key, Color fallback) {
    if (!reader.Has(key)) return fallback;
    const Json& value = reader.Raw().at(key);
    const bool numbers =
        value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
    // A field that is present but malformed fails instead of falling back. The size check also
    // makes the indexing below valid.
    if (!numbers || value.size() < 3 || value.size() > 4)
        reader.Fail(key, "must be an array of three or four numbers (r, g, b, a)");
    return Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                 value.size() == 4 ? value[3].get<float>() : 1.0f};
}

}  // namespace engine
