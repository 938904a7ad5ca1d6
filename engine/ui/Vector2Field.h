#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/resources/AssetReader.h"

namespace engine {

// A two-dimensional editor value written as [x, y]; `fallback` when left out.
Vector2 ReadVector2(const AssetReader& reader, const std::string& key, Vector2 fallback);

}  // namespace engine
