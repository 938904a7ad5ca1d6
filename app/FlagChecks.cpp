/*
 * Decides whether a flag's text may be used, by the flag library's convention that an empty string
 * accepts and a message refuses. Numbers are checked as text and range, picture paths against the
 * file system, so a bad value is refused before a run starts.
 */
#include "FlagChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// "12" and "-3", not "1e3" or "4.0", which the flag library would not take as whole numbers.
bool IsWholeNumberText(const std::string& text) {
    // A sign alone is refused: for "-" the digits would start at 1, which is also the size.
    const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

}  // namespace

CLI::Validator NumberFrom(double min, double max, bool whole, const std::string& expected) {
    return CLI::Validator{[=](std::string& text) -> std::string {
                              char* end = nullptr;
                              errno = 0;
                              const double value = std::strtod(text.c_str(), &end);
                              // The whole text must be used up, so "5s" fails; errno refuses
                              // "1e999", and isfinite refuses "inf" and "nan".
                              const bool number = !text.empty() && end == text.c_str() + text.size() && errno == 0 &&
                                                  std::isfinite(value) && (!whole || IsWholeNumberText(text));
                              if (number && value >= min && value <= max) return {};
                              return "expected " + expected + ", got '" + text + "'";
                          },
                          expected};
}

std::string CheckPictureFile(const std::string& text) {
    namespace fs = std::filesystem;
    if (text.empty()) return "expected a file to write the PNG picture to, got an empty path";
    std::error_code error;
    if (fs::is_directory(text, error)) return "'" + text + "' is a folder, not a file to write the PNG picture to";
    // A bare name such as "shot.png" has no parent path and passes as lying in the working folder.
    const fs::path folder = fs::path{text}.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error))
        return "'" + text + "' lies in '" + folder.string() + "', which is not a folder";
    return {};
}
