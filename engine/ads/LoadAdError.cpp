/*
 * Formats a failed load as an ad error's text with the answer's own text appended, unquoted, as a
 * last field.
 */
#include "engine/ads/LoadAdError.h"

#include <fmt/format.h>

namespace engine {

std::string LoadAdError::ToString() const {
    return fmt::format("{{ \"Code\": {}, \"Domain\": \"{}\", \"Message\": \"{}\", \"ResponseInfo\": {} }}", Code,
                       Domain, Message, Response.ToString());
}

}  // namespace engine
