/*
 * Turns a runtime type into a short readable name by demangling it and trimming the text; if
 * demangling fails, the raw name is trimmed instead.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled{abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free};
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then everything up to the last scope separator.
    std::string plain;
    // Depth rises before the append test and falls after it, so both brackets are dropped too:
    // "a::B<c::D>" leaves "a::B", then "B".
    int depth = 0;
    for (char ch : full) {
        if (ch == '<') ++depth;
        if (depth == 0) plain += ch;
        if (ch == '>') --depth;
    }
    const auto scope = plain.rfind("::");
    return scope == std::string::npos ? plain : plain.substr(scope + 2);
}

}  // namespace engine
