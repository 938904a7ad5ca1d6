#pragma once

#include <filesystem>
#include <string>

#include "support/TestFolder.h"

// A file path in the running test's own folder: tests run in parallel processes and must not
// share files, and the folder goes when the test ends.
inline std::filesystem::path TestFile(const std::string& name) { return TestFolder() / name; }
