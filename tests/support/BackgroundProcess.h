#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program that runs beside the test, its output going to two files. One still running when
// the object goes is killed, so that no test leaves a process behind.
class BackgroundProcess {
public:
    // Starts `program` with the arguments; its output goes to `output` + ".out" and ".err".
    BackgroundProcess(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& output);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    pid_t Pid() const { return _pid; }
    // Sends the signal unless the process has ended.
    void Signal(int signal);
    // Waits up to `limit` for the end: the exit code, -1 when a signal ended it; none while it runs.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    // Waits up to `limit` for its standard output to hold `text`; false when it ended without.
    // A program's output to a file may wait in its buffer: what must be seen at once is better
    // looked for in the files it writes, with WaitForFile.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
    // Waits up to `limit` for the file to hold `text`; false when the process ended without.
    bool WaitForFile(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds limit);

    std::string Out() const;
    std::string Err() const;

private:
    pid_t _pid = -1;
    std::optional<int> _exitCode;
    std::filesystem::path _out;
    std::filesystem::path _err;
};
