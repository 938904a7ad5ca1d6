#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"

namespace engine {

// The values a numeric field accepts: from Min to Max, Min itself left out when MinExcluded.
template <typename T>
struct ValueRange {
    T Min;
    T Max = std::numeric_limits<T>::max();
    bool MinExcluded = false;

    bool Contains(T value) const { return (MinExcluded ? value > Min : value >= Min) && value <= Max; }

    // In words, as an error message puts it: "at least 1", "from 0 to 180", "at most 10000".
    std::string Describe() const {
        if (Min == std::numeric_limits<T>::lowest() && !MinExcluded) return fmt::format("at most {}", Max);
        const std::string from = fmt::format("{} {}", MinExcluded ? "greater than" : "at least", Min);
        if (Max == std::numeric_limits<T>::max()) return from;
        return MinExcluded ? fmt::format("{} and at most {}", from, Max) : fmt::format("from {} to {}", Min, Max);
    }
};

template <typename T>
constexpr ValueRange<T> AtLeast(T min) {
    return ValueRange<T>{min};
}
template <typename T>
constexpr ValueRange<T> Above(T min) {
    return ValueRange<T>{min, std::numeric_limits<T>::max(), true};
}
template <typename T>
constexpr ValueRange<T> Between(T min, T max) {
    return ValueRange<T>{min, max};
}
template <typename T>
constexpr ValueRange<T> AtMost(T max) {
    return ValueRange<T>{std::numeric_limits<T>::lowest(), max};
}

// Reads the fields of one JSON object of an asset file; every failure names file and field.
class AssetReader {
public:
    AssetReader(const Json& json, std::string file, std::string field = {});

    const Json& Raw() const { return _json; }
    bool Has(const std::string& key) const { return _json.contains(key); }

    // A required field; a missing one or one of the wrong type is an error.
    template <typename T>
    T Required(const std::string& key) const {
        if (!_json.contains(key)) Fail(key, "is missing");
        return Convert<T>(_json.at(key), key);
    }

    // A field left out takes the default.
    template <typename T>
    T Optional(const std::string& key, T fallback) const {
        if (!_json.contains(key)) return fallback;
        return Convert<T>(_json.at(key), key);
    }

    // Reads into `target` when present; keeps what it holds otherwise.
    template <typename T>
    void Read(const std::string& key, T& target) const {
        if (_json.contains(key)) target = Convert<T>(_json.at(key), key);
    }

    // The same for a numeric field whose value must lie within `range`.
    template <typename T>
    T Required(const std::string& key, const ValueRange<T>& range) const {
        return Within(key, Required<T>(key), range);
    }
    template <typename T>
    void Read(const std::string& key, T& target, const ValueRange<T>& range) const {
        if (_json.contains(key)) target = Within(key, Convert<T>(_json.at(key), key), range);
    }

    // For a record worth keeping in part: reads into `target` when present; a value the field
    // cannot take is one warning line naming file and field, and `target` keeps what it holds.
    template <typename T, typename... Range>
    void ReadOrKeep(const std::string& key, T& target, const Range&... range) const {
        try {
            Read(key, target, range...);
        } catch (const AssetError& error) {
            Log::Warning(fmt::format("{}; it keeps its default, {}", error.what(), target));
        }
    }

    // `value`, read from the field `key`, when it lies within `range`; an error otherwise.
    template <typename T>
    T Within(const std::string& key, T value, const ValueRange<T>& range) const {
        if (!range.Contains(value)) Fail(key, fmt::format("must be {} (it is {})", range.Describe(), value));
        return value;
    }

    AssetReader Object(const std::string& key) const;
    std::optional<AssetReader> OptionalObject(const std::string& key) const;
    // The same, where a field that is no object is one warning line and counts as left out.
    std::optional<AssetReader> ObjectOrKeep(const std::string& key) const;
    std::vector<AssetReader> Array(const std::string& key, bool required = true) const;
    // The members of an object field, in order, as (key, reader of the value).
    std::vector<std::pair<std::string, AssetReader>> Members(const std::string& key, bool required = true) const;

    // An object field of scalar values, in order, as (key, value).
    template <typename T>
    std::vector<std::pair<std::string, T>> Dictionary(const std::string& key, bool required = true) const {
        std::vector<std::pair<std::string, T>> entries;
        if (!_json.contains(key)) {
            if (required) Fail(key, "is missing");
            return entries;
        }
        const Json& object = _json.at(key);
        if (!object.is_object()) Fail(key, "must be an object");
        for (auto it = object.begin(); it != object.end(); ++it)
            entries.emplace_back(it.key(), Convert<T>(it.value(), key + "." + it.key()));
        return entries;
    }

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    std::string FieldPath(const std::string& key) const;

private:
    template <typename T>
    T Convert(const Json& value, const std::string& key) const {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) Fail(key, "must be true or false");
            return value.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            if (!value.is_number_integer()) Fail(key, "must be an integer");
            if (!FitsIn<std::underlying_type_t<T>>(value)) FailOutOfRange<std::underlying_type_t<T>>(key, value);
            return static_cast<T>(value.get<std::underlying_type_t<T>>());
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer()) Fail(key, "must be an integer");
            if (!FitsIn<T>(value)) FailOutOfRange<T>(key, value);
            return value.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) Fail(key, "must be a number");
            const double number = value.get<double>();
            if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
                Fail(key, fmt::format("is out of range: {} does not fit in a {}-bit number", number, sizeof(T) * 8));
            return static_cast<T>(number);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) Fail(key, "must be a string");
            return value.get<std::string>();
        } else {
            static_assert(std::is_same_v<T, Json>, "unsupported field type");
            return value;
        }
    }

    template <typename I>
    [[noreturn]] void FailOutOfRange(const std::string& key, const Json& value) const {
        Fail(key, fmt::format("is out of range: {} does not fit in a {}-bit integer", value.dump(), sizeof(I) * 8));
    }

    template <typename I>
    static bool FitsIn(const Json& value) {
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
        const auto n = value.get<std::int64_t>();
        return n >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
               (n < 0 || static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max()));
    }

    const Json& _json;
    std::string _file;
    std::string _field;  // the path of this object inside the file
};

// Deeper nesting than any asset or save file has is damage, and would exhaust the stack of
// whoever walks the tree.
inline constexpr int MAX_JSON_DEPTH = 128;

// Parses JSON text. Malformed text, a number out of range and nesting deeper than
// MAX_JSON_DEPTH are an AssetError naming `file`.
Json ParseJson(std::string_view text, const std::string& file);

// Parses a whole JSON file; a missing or unreadable file and bad text are an AssetError naming it.
Json ReadJsonFile(const std::string& path);

}  // namespace engine
