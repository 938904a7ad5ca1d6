#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A whole file's text as it is on disk; empty when there is none.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a run's output that hold anything.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in{text};
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// `text` with every "{name}" of `names` replaced by its value.
inline std::string Substitute(std::string text, std::initializer_list<std::pair<std::string, std::string>> names) {
    for (const auto& [name, value] : names)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

// What a save file the game wrote holds while level `level` is under way.
inline std::string LevelUnderWay(int level) {
    return "\"CurrentLevelProgress\": {\n        \"LevelNumber\": " + std::to_string(level) +
           ",\n        \"IsCurrentLevelStarted\": true";
}

// Progress a player would not want to lose: level 2, 77 enemies defeated.
inline const std::string VALUABLE_SAVE = R"({
    "CurrentLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": false, "DefeatedEnemiesNumber": 0,
     "CurrentHealth": 200},
    "PreviousLevelProgress": {"LevelNumber": 2, "IsCurrentLevelStarted": true, "DefeatedEnemiesNumber": 4,
     "CurrentHealth": 150},
    "TotalDefeatedEnemiesNumber": 77
})";
