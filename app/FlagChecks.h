#pragma once

#include <string>

#include <CLI/CLI.hpp>

// Checks of the arena executable's flag values. Each error says what was expected in words,
// not in the limits of the type that holds the value, and names what it got.

// A number from `min` to `max`, written as digits alone when `whole`.
CLI::Validator NumberFrom(double min, double max, bool whole, const std::string& expected);

// A file that a picture can be written to: a name that is not a folder, in a folder that is there.
std::string CheckPictureFile(const std::string& text);
