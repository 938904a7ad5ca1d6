/*
 * Keeps one temporary folder per process in a function-local static, made on the first request and
 * dropped by RemoveTestFolder, whose reset deletes it from disk.
 */
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/TempFolder.h"

namespace {

std::unique_ptr<TempFolder>& Current() {
    static std::unique_ptr<TempFolder> folder;
    return folder;
}

}  // namespace

std::filesystem::path TestFolder() {
    auto& folder = Current();
    if (!folder) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Outside a running test there is no test info, so a fixed name serves instead.
        std::string name = test ? std::string{test->test_suite_name()} + "." + test->name() : "arena-test";
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests have slashes
        folder = std::make_unique<TempFolder>(name);
    }
    return folder->Path();
}

void RemoveTestFolder() { Current().reset(); }
