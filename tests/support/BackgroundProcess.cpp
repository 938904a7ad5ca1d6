/*
 * Starts a program with fork and exec, sends its output to two files and follows it by polling.
 * Wait is the one place that notices the end: it reaps the process and stores the exit code.
 * Signal, the destructor and the file waits all rely on that stored code, because once a process
 * is reaped its id may belong to another one.
 */
#include "support/BackgroundProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "support/TextFile.h"

namespace {

constexpr std::chrono::milliseconds POLL{10};

// Only calls that are safe between fork and exec.
[[noreturn]] void BecomeChild(const char* out, const char* err, const char* program, char** argv) {
    const int outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With no channel back to the parent, a failed start shows only as an exit code: 126 when an
    // output file cannot be opened, 127 when the program cannot be run.
    if (outFd < 0 || errFd < 0) ::_exit(126);
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    // Reading standard input then gives end of file at once instead of taking the test's own
    // input.
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::execv(program, argv);
    ::_exit(127);
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::filesystem::path& output)
    : _out(std::filesystem::path{output} += ".out"), _err(std::filesystem::path{output} += ".err") {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers reach into `words`, which must not change or go away before the exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Made before the fork, because allocating memory in the child is not safe if another thread
    // held the allocator's lock.
    const std::string out = _out.string();
    const std::string err = _err.string();
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("cannot start " + program);
    if (_pid == 0) BecomeChild(out.c_str(), err.c_str(), program.c_str(), argv.data());
}

BackgroundProcess::~BackgroundProcess() {
    // Already reaped, so there is nothing left to kill or collect.
    if (_exitCode) return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

void BackgroundProcess::Signal(int signal) {
    // A process that ended but was not yet reaped still holds its id, so the signal cannot reach a
    // stranger.
    if (!_exitCode) ::kill(_pid, signal);
}

std::optional<int> BackgroundProcess::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!_exitCode) {
        int status = 0;
        // WNOHANG makes this return 0 at once while the process runs.
        const pid_t ended = ::waitpid(_pid, &status, WNOHANG);
        if (ended == _pid) {
            // An exit with 3 gives 3; an end by SIGTERM gives -1.
            _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        // Tested after the check above, so a limit of zero still looks once.
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(POLL);
    }
    return _exitCode;
}

bool BackgroundProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    return WaitForFile(_out, text, limit);
}

bool BackgroundProcess::WaitForFile(const std::filesystem::path& file, const std::string& text,
                                    std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ReadText(file).find(text) != std::string::npos) return true;
        // The process may write the text and end between the read above and this check, so the
        // file is read once more before giving up.
        if (Wait(std::chrono::milliseconds{0}) || std::chrono::steady_clock::now() >= end)
            return ReadText(file).find(text) != std::string::npos;
        std::this_thread::sleep_for(POLL);
    }
}

std::string BackgroundProcess::Out() const { return ReadText(_out); }
std::string BackgroundProcess::Err() const { return ReadText(_err); }
