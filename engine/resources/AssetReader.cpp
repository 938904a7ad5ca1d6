/*
 * Turns JSON text into a tree and walks it through readers that carry the file name and the path
 * of their object, so that a failure deep inside can say where it lies. ReadJsonFile fetches the
 * text and hands it to ParseJson, which checks the nesting before it parses; Object, Array and
 * Members then make child readers with longer paths. A reader holds only a reference to its JSON,
 * so the parsed tree must outlive the readers made from it.
 */
#include "engine/resources/AssetReader.h"

#include "engine/storage/Storage.h"

namespace engine {
namespace {

// Where the text first opens more than MAX_JSON_DEPTH objects and arrays, or npos. Brackets
// inside strings do not count; the parser judges everything else.
std::size_t DeeperThanAllowed(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With the limit at 128, the 129th bracket open at once is the one reported; "[[]]"
            // only reaches 2.
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

AssetReader::AssetReader(const Json& json, std::string file, std::string field)
    : _json(json), _file(std::move(file)), _field(std::move(field)) {
    if (!_json.is_object())
        throw AssetError(_file + ": " + (_field.empty() ? "the root" : "'" + _field + "'") + " must be an object");
}

// The key "size" in the object "body" gives "body.size"; at the root, whose path is empty, it
// stays "size".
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

std::optional<AssetReader> AssetReader::ObjectOrKeep(const std::string& key) const {
    try {
        return OptionalObject(key);
    } catch (const AssetError& error) {
        Log::Warning(std::string{error.what()} + "; its fields keep their defaults");
        return std::nullopt;
    }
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
        // The second item of "waves" gets the path "waves[1]", and a field "count" in it is then
        // reported as "waves[1].count".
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

Json ParseJson(std::string_view text, const std::string& file) {
    // The scan counts instead of recursing, so its own stack use does not grow with the nesting.
    if (const std::size_t at = DeeperThanAllowed(text); at != std::string_view::npos)
        throw AssetError(file + ": damaged JSON: nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                         " levels at byte " + std::to_string(at + 1));
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // parse_error derives from Json::exception, so this handler must come before the general
        // one to be reached.
        throw AssetError(file + ": malformed JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number too large for its type, for one.
        throw AssetError(file + ": damaged JSON: " + e.what());
    }
}

Json ReadJsonFile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = Storage::ReadAllText(path);
    } catch (const std::exception& e) {
        // Storage's message already names the path, so it passes on unchanged and callers have one
        // error type to catch.
        throw AssetError(e.what());
    }
    // No text means no file; an empty file goes on to the parser, which rejects it as malformed.
    if (!text) throw AssetError(path + ": file not found");
    return ParseJson(*text, path);
}

}  // namespace engine
