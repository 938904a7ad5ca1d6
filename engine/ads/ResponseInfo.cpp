/*
 * Prints the answer as one line of JSON-like text; doubled braces in the format string come out
 * single.
 */
#include "engine/ads/ResponseInfo.h"

#include <fmt/format.h>

namespace engine {

std::string ResponseInfo::ToString() const {
    return fmt::format(
        "{{ \"ResponseId\": \"{}\", \"AdUnitId\": \"{}\", \"AdapterClassName\": \"{}\", \"IsTestAd\": {} }}",
        ResponseId, AdUnitId, AdapterClassName, IsTestAd);
}

}  // namespace engine
