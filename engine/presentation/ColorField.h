#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/resources/AssetReader.h"

namespace engine {

// A colour in editor data: [r, g, b] or [r, g, b, a] (alpha 1 when left out), channels as floats.
// A field left out takes the fallback.
Color ReadColor(const AssetReader& reader, const std::string& key, Color fallback);

}  // namespace engine
