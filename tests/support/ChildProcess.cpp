/*
 * Runs a program to its end, collecting both output streams through pipes under a time limit. A
 * third pipe carries the reason when the child cannot start: it closes by itself at a successful
 * exec, so reading nothing from it means success. After the fork the parent closes its write ends,
 * reads that report, gathers output until both streams end or time runs out, then reaps the child.
 * Failures of the start end up in the result, while a failing pipe or fork throws.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

// What a child that cannot start tells its parent: the step that failed and its errno.
enum class Step : int { BecomeNobody, EnterFolder, RunProgram };
// Sent as raw bytes, which works because both ends are the same binary.
struct StartError {
    Step Failed;
    int Error;
};

// Does one read of at most 4096 bytes and leaves the rest to the next poll. End of file or an
// error closes the stream; an interrupted read leaves it open.
void ReadAvailable(int fd, std::string& into, bool& open) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        open = false;
}

// Only calls that are safe between fork and exec.
[[noreturn]] void ReportAndExit(int report, Step step) {
    // errno is saved first, before the write can change it.
    const StartError error{step, errno};
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void BecomeChild(const ChildProcess::Options& options, int out, int err, int report, const char* program,
                              char** argv) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The order matters: after setuid the process no longer has the right to change its groups.
    // Coming before chdir, it also makes the folder's permissions count for nobody.
    if (options.AsNobody && (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
        ReportAndExit(report, Step::BecomeNobody);
    // A relative program path is looked up from this folder, since the exec comes after it.
    if (::chdir(options.WorkingFolder.c_str()) != 0) ReportAndExit(report, Step::EnterFolder);
    ::execv(program, argv);
    // Reached only when execv failed, as a successful one does not return.
    ReportAndExit(report, Step::RunProgram);
}

// Empty when the child started (its end of the pipe closed at the exec), else why not.
std::string ReadStartFailure(int report, const std::string& program, const ChildProcess::Options& options) {
    StartError error{};
    ssize_t got = 0;
    // Blocks until the child either reports or execs. The parent must have closed its own write
    // end by now, or end of file would never come.
    while ((got = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof error)) return {};
    const std::string reason = std::strerror(error.Error);
    switch (error.Failed) {
        case Step::BecomeNobody: return "cannot become the user nobody: " + reason;
        case Step::EnterFolder: return "cannot enter " + options.WorkingFolder + ": " + reason;
        case Step::RunProgram: return "cannot run " + program + (options.AsNobody ? " as nobody: " : ": ") + reason;
    }
    return reason;
}

// A copy of `program` in a folder that every user may enter, made once per test run.
std::string CopyForEveryone(const std::string& program) {
    // Static, so the folder and the copies in it last until the test process exits.
    static TempFolder folder{"arena-for-everyone"};
    static std::map<std::string, std::string> copies;
    const auto [at, added] = copies.try_emplace(program);
    if (added) {
        const fs::perms everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
        // The new entry is already counted, so the first program goes to folder 1. Numbered
        // folders keep programs with the same file name apart.
        const fs::path copy = fs::path{folder.Path()} / std::to_string(copies.size()) / fs::path{program}.filename();
        // mkdtemp makes the folder for its owner alone, so others must be let in here as well as
        // in the subfolder.
        fs::permissions(folder.Path(), everyone);
        fs::create_directory(copy.parent_path());
        fs::permissions(copy.parent_path(), everyone);
        fs::copy_file(program, copy);
        fs::permissions(copy, everyone);
        at->second = copy.string();
    }
    return at->second;
}

}  // namespace

ChildProcess ChildProcess::Run(const std::string& program, const std::vector<std::string>& arguments,
                               const Options& options) {
    ChildProcess child;
    std::string path = program;
    if (options.AsNobody) {
        try {
            path = CopyForEveryone(program);
        } catch (const fs::filesystem_error& e) {
            child.StartFailure = std::string{"cannot copy the program where nobody can reach it: "} + e.what();
            return child;
        }
    }
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    int report[2];
    // O_CLOEXEC closes the pipe ends at the exec, which is what signals a good start. The copies
    // that dup2 puts on standard output and error do not inherit the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start " + path);
    if (pid == 0) BecomeChild(options, out[1], err[1], report[1], path.c_str(), argv.data());
    ::close(out[1]);
    ::close(err[1]);
    ::close(report[1]);
    child.StartFailure = ReadStartFailure(report[0], path, options);
    ::close(report[0]);

    const auto end = std::chrono::steady_clock::now() + options.TimeLimit;
    bool outOpen = true;
    bool errOpen = true;
    bool stopSent = false;
    // Both streams are served in one loop; draining one first could leave the child stuck on a
    // full pipe for the other.
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Recomputed each round, so steady output cannot stretch the limit. The cast drops
        // fractions: 0.4 ms left counts as 0.
        if (left.count() <= 0) {
            child.TimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{out[0], static_cast<short>(outOpen ? POLLIN : 0), 0},
                         {err[0], static_cast<short>(errOpen ? POLLIN : 0), 0}};
        // An interrupted poll leaves `revents` at 0, so nothing is read and the loop goes round
        // again.
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (fds[0].revents) ReadAvailable(out[0], child.Out, outOpen);
        if (fds[1].revents) ReadAvailable(err[0], child.Err, errOpen);
        // Searches all output so far, so a text split between two reads is still found. After the
        // signal the loop goes on, collecting what the program prints while stopping.
        if (!stopSent && !options.StopOnOut.empty() && child.Out.find(options.StopOnOut) != std::string::npos) {
            ::kill(pid, SIGTERM);
            stopSent = true;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that failed to start exits with 127, which must not pass for the program's own code;
    // ExitCode stays -1 then, as it does after a timeout or a signal.
    if (!child.TimedOut && child.StartFailure.empty() && WIFEXITED(status)) child.ExitCode = WEXITSTATUS(status);
    return child;
}
