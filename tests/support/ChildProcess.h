#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program to its end and keeps what it printed. A run that outlives its time limit is
// killed, so a program that never ends fails its test at once.
struct ChildProcess {
    struct Options {
        std::string WorkingFolder = ".";
        // As the unprivileged user, so that file permissions hold for it. The program runs from
        // a copy that every user can reach, since the build's folder may lie where it cannot.
        bool AsNobody = false;
        std::chrono::seconds TimeLimit{120};
        std::string StopOnOut;  // once the output holds this, the run is sent SIGTERM
    };

    static ChildProcess Run(const std::string& program, const std::vector<std::string>& arguments,
                            const Options& options);

    int ExitCode = -1;        // -1 when it was killed or did not start
    bool TimedOut = false;
    std::string StartFailure;  // why the program did not start; empty when it did
    std::string Out;
    std::string Err;
};
