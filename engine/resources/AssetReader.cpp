#include "engine/resources/AssetReader.h"

#include <fstream>
#include <sstream>

namespace engine {

AssetReader::AssetReader(const Json& json, std::string file, std::string field)
    : _json(json), _file(std::move(file)), _field(std::move(field)) {
    if (!_json.is_object()) throw AssetError(_file + ": " + (_field.empty() ? "the root" : "'" + _field + "'") + " must be an object");
}

std::string AssetReader::FieldPath(const std::string& key) const { return _field.empty() ? key : _field + "." + key; }

void AssetReader::Fail(const std::string& key, const std::string& problem) const {
    throw AssetError(_file + ": field '" + FieldPath(key) + "' " + problem);
}

AssetReader AssetReader::Object(const std::string& key) const {
    if (!_json.contains(key)) Fail(key, "is missing");
    if (!_json.at(key).is_object()) Fail(key, "must be an object");
    return AssetReader{_json.at(key), _file, FieldPath(key)};
}

std::optional<AssetReader> AssetReader::OptionalObject(const std::string& key) const {
    if (!_json.contains(key)) return std::nullopt;
    return Object(key);
}

std::vector<AssetReader> AssetReader::Array(const std::string& key, bool required) const {
    std::vector<AssetReader> items;
    if (!_json.contains(key)) {
        if (required) Fail(key, "is missing");
        return items;
    }
    const Json& array = _json.at(key);
    if (!array.is_array()) Fail(key, "must be an array");
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!array[i].is_object()) throw AssetError(_file + ": field '" + path + "' must be an object");
        items.emplace_back(array[i], _file, path);
    }
    return items;
}

std::vector<std::pair<std::string, AssetReader>> AssetReader::Members(const std::string& key, bool required) const {
    std::vector<std::pair<std::string, AssetReader>> members;
    if (!_json.contains(key)) {
        if (required) Fail(key, "is missing");
        return members;
    }
    const Json& object = _json.at(key);
    if (!object.is_object()) Fail(key, "must be an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string path = FieldPath(key) + "." + it.key();
        if (!it.value().is_object()) throw AssetError(_file + ": field '" + path + "' must be an object");
        members.emplace_back(it.key(), AssetReader{it.value(), _file, path});
    }
    return members;
}

Json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": file not found");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw AssetError(path + ": malformed JSON: " + e.what());
    }
}

}  // namespace engine
