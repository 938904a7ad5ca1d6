#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/resources/AssetReader.h"

// Assets name enumerators instead of giving their numbers, so that authored data stays readable
// and survives a change of values. The members are found through the enumeration's EnumName.

// The members of TEnum, in order of value.
template <typename TEnum>
std::vector<TEnum> EnumMembers() {
    static_assert(std::is_enum_v<TEnum>);
    // The game's enumerations are small and start at 0 or 1; no member lies beyond this.
    constexpr int MAX_SCANNED_VALUE = 64;
    std::vector<TEnum> members;
    for (int value = 0; value <= MAX_SCANNED_VALUE; ++value) {
        const auto candidate = static_cast<TEnum>(value);
        if (!EnumName(candidate).empty()) members.push_back(candidate);
    }
    return members;
}

// The member called `name` (exact, case-sensitive), or none.
template <typename TEnum>
std::optional<TEnum> EnumFromName(std::string_view name) {
    for (TEnum member : EnumMembers<TEnum>())
        if (EnumName(member) == name) return member;
    return std::nullopt;
}

// The member called `name`; an unknown name fails on the field `key` of `reader`.
template <typename TEnum>
TEnum EnumFromName(const engine::AssetReader& reader, const std::string& key, const std::string& name) {
    if (auto member = EnumFromName<TEnum>(name)) return *member;
    std::string expected;
    for (TEnum member : EnumMembers<TEnum>()) {
        if (!expected.empty()) expected += ", ";
        expected += EnumName(member);
    }
    reader.Fail(key,
                "names no " + engine::SimpleTypeName<TEnum>() + " '" + name + "' (expected one of " + expected + ")");
}

// An enumeration field that must be present.
template <typename TEnum>
TEnum RequiredEnum(const engine::AssetReader& reader, const std::string& key) {
    if (!reader.Has(key)) reader.Fail(key, "is missing");
    const engine::Json& value = reader.Raw().at(key);
    if (!value.is_string()) reader.Fail(key, "must be the name of a member of " + engine::SimpleTypeName<TEnum>());
    return EnumFromName<TEnum>(reader, key, value.get<std::string>());
}

// An enumeration field that takes `fallback` when left out.
template <typename TEnum>
TEnum OptionalEnum(const engine::AssetReader& reader, const std::string& key, TEnum fallback) {
    return reader.Has(key) ? RequiredEnum<TEnum>(reader, key) : fallback;
}
