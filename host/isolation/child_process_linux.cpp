// The child as a fork: it shares the parent's loaded program, so it runs the
// job it is given, its request through the same JSON as a re-executed
// child's; under qemu-i386 a fork is another emulator process, where a
// re-exec would need the kernel to run an i386 program.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>

#include "host/guard/fault_handlers.h"
#include "host/isolation/child_outcome.h"
#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"

namespace gaugehost {
namespace {

using Clock = ChildWatch::Clock;

class PipeChannel : public ChildChannel {
public:
    explicit PipeChannel(int fd) : fd_(fd) {}
    void Write(const std::string& bytes) override
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t written = write(fd_, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            done += static_cast<std::size_t>(written);
        }
    }

private:
    int fd_;
};

[[noreturn]] void BeChild(const ChildJob& job, const std::string& request, int fd, pid_t parent)
{
    // A child outlives no parent: one that was killed leaves nobody to end
    // a job that serves until asked, or a module that hangs.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    QuietUnguardedFaults();
    PipeChannel channel(fd);
    AnswerInChild({&job, 1}, job.Name, request, channel);
    // No exit handlers, no destructors of the parent's objects: they are
    // the parent's to run.
    _exit(0);
}

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 100));
}

// Reads the pipe until the child closes it; false when the watch was overdue
// first.
bool ReadUntilClosed(int fd, pid_t pid, ChildWatch& watch, const ChildEndRequest& endRequest)
{
    bool endSent = false;
    char buffer[4096];
    for (;;) {
        if (watch.Overdue()) return false;
        if (!endSent && endRequest && endRequest()) {
            kill(pid, SIGTERM);
            endSent = true;
        }
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        const int polled = poll(&ready, 1, MillisecondsUntil(watch.Deadline()));
        if (polled < 0 && errno != EINTR) return true;
        if (polled <= 0) continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        watch.Read({buffer, static_cast<std::size_t>(got)});
    }
}

// The child's exit status, or nothing when it was still running at the
// deadline (a module that closed the pipe and went on).
std::optional<int> WaitForExit(pid_t pid, Clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 && errno != EINTR) return std::nullopt;
        if (Clock::now() >= deadline) return std::nullopt;
        usleep(5000);
    }
}

} // namespace

ChildEnd RunChildProcess(const ChildJob& job, const std::string& request, ChildWatch& watch,
                         const ChildEndRequest& endRequest)
{
    ChildEnd end;
    // A fork takes every open descriptor, close-on-exec or not: a child forked
    // beside this one would hold this one's pipe open, and the read here
    // would wait for that child's end too. Children therefore fork one at a
    // time, each after the last one's write end is closed here.
    static std::mutex forking;
    std::unique_lock forkLock(forking);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        end.StartProblem = std::string("cannot open a pipe to a child process: ") + std::strerror(errno);
        return end;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        end.StartProblem = std::string("cannot start a child process: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return end;
    }
    if (pid == 0) {
        // The child's job may start children of its own (serve's catalog does).
        forkLock.unlock();
        close(fds[0]);
        BeChild(job, request, fds[1], parent);
    }
    close(fds[1]);
    forkLock.unlock();

    watch.AwaitStart();
    const bool closed = ReadUntilClosed(fds[0], pid, watch, endRequest);
    close(fds[0]);
    std::optional<int> status;
    if (closed) {
        watch.PipeClosed();
        status = WaitForExit(pid, watch.Deadline());
    }
    if (!status) {
        kill(pid, SIGKILL);
        int killed = 0;
        while (waitpid(pid, &killed, 0) < 0 && errno == EINTR) {
        }
        end.TimedOut = true;
    } else if (WIFSIGNALED(*status)) {
        end.Signal = WTERMSIG(*status);
        // The child wrote to an output whose reader has gone (gaugehost ... |
        // head), which this process shares: it ends as any program in a pipe
        // does, rather than blame the module.
        if (*end.Signal == SIGPIPE) {
            signal(SIGPIPE, SIG_DFL);
            raise(SIGPIPE);
        }
    } else {
        end.ExitStatus = static_cast<unsigned long>(WEXITSTATUS(*status));
    }
    return end;
}

bool RunChildJobIfAsked(const std::vector<std::string>&, std::span<const ChildJob>, int&) { return false; }

} // namespace gaugehost
