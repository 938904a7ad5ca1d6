#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A file path under the temporary folder that only the running test uses: tests run in
// parallel processes and must not share files.
inline std::filesystem::path TestFile(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path{::testing::TempDir()} /
           (std::string{test->test_suite_name()} + "." + test->name() + "-" + name);
}
