#pragma once

#include <string>
#include <vector>

namespace engine {

// What an app sends with a load; the simulated service only notes the keywords.
struct AdRequest {
    std::vector<std::string> Keywords;
};

}  // namespace engine
