/*
 * Starts a program with its output and error streams on two pipes, gathers both until they close
 * or time runs out, then reaps the process and records how it ended. Both pipes are polled
 * together, because a child blocked on one full pipe would never finish while the parent waited on
 * the other.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

constexpr uid_t NOBODY = 65534;

// Makes one read of at most 4096 bytes; anything beyond stays in the pipe for the next poll. An
// interrupted read leaves the stream open, while end of file or another error closes it.
void ReadAvailable(int fd, std::string& into, bool& open) {
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        open = false;
}

// Only calls that are safe between fork and exec.
[[noreturn]] void BecomeChild(const ChildProcess::Options& options, int out, int err, const char* program, char** argv) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (options.AsNobody && (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) ::_exit(126);
    // Comes after the change of user, so that user must be able to enter the folder. A relative
    // program path is resolved from here.
    if (::chdir(options.WorkingFolder.c_str()) != 0) ::_exit(126);
    ::execv(program, argv);
    ::_exit(127);
}

}  // namespace

ChildProcess ChildProcess::Run(const std::string& program, const std::vector<std::string>& arguments, const Options& options) {
    // Owns the text that argv points into, so it must not change once the pointers are taken.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    // Close-on-exec drops the child's original pipe ends at exec; the copies dup2 makes do not
    // carry the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start " + program);
    // The parent closes its own write ends next; while it held them, the reads would never see end
    // of file.
    if (pid == 0) BecomeChild(options, out[1], err[1], program.c_str(), argv.data());
    ::close(out[1]);
    ::close(err[1]);

    ChildProcess child;
    const auto end = std::chrono::steady_clock::now() + options.TimeLimit;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            child.TimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{out[0], static_cast<short>(outOpen ? POLLIN : 0), 0}, {err[0], static_cast<short>(errOpen ? POLLIN : 0), 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        if (fds[0].revents) ReadAvailable(out[0], child.Out, outOpen);
        if (fds[1].revents) ReadAvailable(err[0], child.Err, errOpen);
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    // Reaps the child even after a kill, so no zombie remains, and tries again when a signal
    // interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal or a timeout leaves the initial -1.
    if (!child.TimedOut && WIFEXITED(status)) child.ExitCode = WEXITSTATUS(status);
    return child;
}
