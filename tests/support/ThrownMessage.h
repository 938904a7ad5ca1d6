#pragma once

#include <string>

#include <gtest/gtest.h>

// The message of the TError that `action` throws; an action that throws none fails the test.
// Any other exception passes through, so the test fails on it too.
template <typename TError, typename TAction>
std::string ThrownMessage(TAction&& action) {
    try {
        action();
    } catch (const TError& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}
