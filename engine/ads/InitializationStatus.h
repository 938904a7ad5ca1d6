#pragma once

#include <string>

namespace engine {

// The outcome of the service's initialisation, handed to its completion callback.
struct InitializationStatus {
    std::string AdapterName;
    bool Ready = false;
};

}  // namespace engine
