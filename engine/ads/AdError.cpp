/*
 * Formats an ad error as one JSON-like line; the texts are not escaped.
 */
#include "engine/ads/AdError.h"

#include <fmt/format.h>

namespace engine {

std::string AdError::ToString() const {
    return fmt::format("{{ \"Code\": {}, \"Domain\": \"{}\", \"Message\": \"{}\" }}", Code, Domain, Message);
}

}  // namespace engine
