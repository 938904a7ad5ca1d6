/*
 * Reads number arrays of a fixed length from an asset object into vectors. Numbers does the
 * checking and returns the JSON array itself, or null for a field left out, which the readers turn
 * into their fallback. The ranged reader builds on the plain one and then tests each component.
 */
#include "engine/resources/VectorField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

const Json* Numbers(const AssetReader& reader, const std::string& key, std::size_t count, const char* problem) {
    if (!reader.Has(key)) return nullptr;
    const Json& value = reader.Raw().at(key);
    if (!value.is_array() || value.size() != count ||
        !std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); }))
        reader.Fail(key, problem);
    // Checked as doubles, before the readers narrow them: 1e39 fits a double but lies above the
    // largest float, about 3.4e38.
    for (const Json& number : value)
        if (!(std::abs(number.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())))
            reader.Fail(key, fmt::format("is out of range: {} does not fit in a 32-bit number", number.get<double>()));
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

Vector3 ReadVector3(const AssetReader& reader, const std::string& key, Vector3 fallback,
                    const ValueRange<float>& range) {
    const Vector3 vector = ReadVector3(reader, key, fallback);
    // The fallback is tested too, so a field left out is still an error when the caller's default
    // lies outside `range`.
    for (int i = 0; i < 3; ++i)
        if (!range.Contains(vector[i]))
            reader.Fail(key, fmt::format("must hold numbers {} (it is [{}, {}, {}])", range.Describe(), vector.x,
                                         vector.y, vector.z));
    return vector;
}

}  // namespace engine
