#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/resources/AssetError.h"
#include "engine/resources/Json.h"

namespace engine {

// Reads the fields of one JSON object of an asset file; every failure names file and field.
class AssetReader {
public:
    AssetReader(const Json& json, std::string file, std::string field = {});

    const std::string& File() const { return _file; }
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

    AssetReader Object(const std::string& key) const;
    std::optional<AssetReader> OptionalObject(const std::string& key) const;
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
            if (!FitsIn<std::underlying_type_t<T>>(value)) Fail(key, "is out of range");
            return static_cast<T>(value.get<std::underlying_type_t<T>>());
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer()) Fail(key, "must be an integer");
            if (!FitsIn<T>(value)) Fail(key, "is out of range");
            return value.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) Fail(key, "must be a number");
            return value.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) Fail(key, "must be a string");
            return value.get<std::string>();
        } else {
            static_assert(std::is_same_v<T, Json>, "unsupported field type");
            return value;
        }
    }

    template <typename I>
    static bool FitsIn(const Json& value) {
        if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
        const auto n = value.get<std::int64_t>();
        return n >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
               (n < 0 || static_cast<std::uint64_t>(n) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max()));
    }

    const Json& _json;
    std::string _file;
    std::string _field;  // the path of this object inside the file
};

// Parses a whole JSON file; a missing file or malformed text is an AssetError naming it.
Json ReadJsonFile(const std::string& path);

}  // namespace engine
