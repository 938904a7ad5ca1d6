#pragma once

#include <string>

namespace engine {

// Which answer of the service an ad (or a failed load) came from.
struct ResponseInfo {
    std::string ResponseId;
    std::string AdUnitId;
    std::string AdapterClassName;
    bool IsTestAd = false;

    std::string ToString() const;
};

}  // namespace engine
