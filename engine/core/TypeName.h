#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <fmt/format.h>

namespace engine {

// The type's simple name: no namespace, no enclosing class, no template arguments.
std::string SimpleTypeName(const std::type_info& type);

template <typename T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

// An enumerator's name, from the enumeration's own `EnumName(E)` found by argument-dependent
// lookup; a value without a name shows as its number.
template <typename E>
std::string EnumToString(E value) {
    static_assert(std::is_enum_v<E>);
    std::string_view name = EnumName(value);
    if (name.empty()) return fmt::format("{}", static_cast<std::underlying_type_t<E>>(value));
    return std::string{name};
}

}  // namespace engine
