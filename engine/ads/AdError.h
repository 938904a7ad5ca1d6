#pragma once

#include <string>

namespace engine {

// An error of the service: a numeric code, the domain that defines it and a message.
struct AdError {
    int Code = 0;
    std::string Domain;
    std::string Message;

    std::string ToString() const;
    bool operator==(const AdError&) const = default;
};

}  // namespace engine
