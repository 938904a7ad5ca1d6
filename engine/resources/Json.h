#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// Members keep their declaration order, as the save file and the assets expect.
using Json = nlohmann::ordered_json;

}  // namespace engine
