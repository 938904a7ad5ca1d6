#pragma once

#include <string>

#include "engine/ads/AdError.h"
#include "engine/ads/ResponseInfo.h"

namespace engine {

// A failed load: the error together with the answer it came with.
struct LoadAdError : AdError {
    ResponseInfo Response;

    std::string ToString() const;
};

}  // namespace engine
