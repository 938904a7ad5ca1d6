#pragma once

#include <filesystem>

// The running test's own folder under the system's temporary one, made on first use and
// removed with all it holds when the test ends (see TestMain.cpp).
std::filesystem::path TestFolder();

// Removes the running test's folder; the next use makes a new one.
void RemoveTestFolder();
