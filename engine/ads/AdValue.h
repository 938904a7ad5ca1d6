#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The revenue of one paid event, in micros of the currency.
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode;
    bool operator==(const AdValue&) const = default;
};

}  // namespace engine
