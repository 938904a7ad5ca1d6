#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/resources/AssetReader.h"

namespace engine {

// A vector written as an array of numbers, [x, y] or [x, y, z]; a field left out gives the
// fallback, anything else is an error naming the field.
Vector2 ReadVector2(const AssetReader& reader, const std::string& key, Vector2 fallback);
Vector3 ReadVector3(const AssetReader& reader, const std::string& key, Vector3 fallback);
// The same for a vector each of whose numbers must lie within `range` (a size, say).
Vector3 ReadVector3(const AssetReader& reader, const std::string& key, Vector3 fallback,
                    const ValueRange<float>& range);

}  // namespace engine
