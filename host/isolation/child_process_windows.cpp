// The child as a new process of this same program: Windows has no fork. It
// starts with `--child-job NAME PIPE ARGS...`, and RunChildJobIfAsked, first
// thing in main, runs the job and writes to the inherited pipe.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char ChildJobOption[] = "--child-job";

// Every child is in this job, which ends them when this process ends however
// it ends: a killed parent leaves no child serving its port or running a
// module. Null where Windows refuses one (a job inside another before
// Windows 8); the children then outlive a killed parent.
HANDLE ChildrenJob()
{
    static const HANDLE job = [] {
        HANDLE created = CreateJobObjectA(nullptr, nullptr); // not inherited: the children must not hold it open
        if (created == nullptr) return created;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) return created;
        CloseHandle(created);
        return HANDLE(nullptr);
    }();
    return job;
}

// A child that a module crashes ends there, its exit status the exception's
// code, which the parent reports. Without this, Wine starts its debugger
// whatever the error mode, and the debugger's report lands in our output.
LONG WINAPI EndWithTheException(EXCEPTION_POINTERS* exception)
{
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// No dialog box for a crash or a missing disk: the parent reports it.
void NoErrorDialogs() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX); }

class PipeChannel : public ChildChannel {
public:
    explicit PipeChannel(HANDLE pipe) : pipe_(pipe) {}
    void Write(const std::string& bytes) override
    {
        DWORD written = 0;
        WriteFile(pipe_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

private:
    HANDLE pipe_;
};

// One argument as the C runtime's parser reads it back: quotes around it,
// a quote and the backslashes before one escaped.
std::string CommandLineArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

void ReadAvailable(HANDLE pipe, ChildReport& report, bool& closed)
{
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            closed = true;
            return;
        }
        if (available == 0) return;
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0) {
            closed = true;
            return;
        }
        report.Take({buffer, got});
    }
}

} // namespace

ChildOutcome RunInChild(const std::string& name, const std::vector<std::string>& args, double timeoutSeconds,
                        const ChildEndRequest& endRequest)
{
    ChildOutcome outcome;
    if (FindChildJob(name) == nullptr) {
        outcome.Problem = "no job named " + name + " to run in a child process";
        return outcome;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        outcome.Problem = "cannot open a pipe to a child process (error " + std::to_string(GetLastError()) + ")";
        return outcome;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    char self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command = CommandLineArgument(std::string(self, length)) + " " + ChildJobOption + " " +
                          CommandLineArgument(name) + " " +
                          std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(writeEnd)));
    for (const std::string& argument : args)
        command += " " + CommandLineArgument(argument);

    NoErrorDialogs(); // the child inherits the error mode
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    // Suspended until it is in the job, so that none of its code runs outside.
    const BOOL started = CreateProcessA(self, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        outcome.Problem = "cannot start a child process (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(readEnd);
        return outcome;
    }
    if (const HANDLE job = ChildrenJob()) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    const auto timeout = std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000.0));
    Clock::time_point deadline = Clock::now() + timeout;
    ChildReport report;
    bool closed = false, exited = false, endSent = false;
    while (!exited) {
        if (!endSent && endRequest && endRequest()) {
            TerminateProcess(process.hProcess, 0);
            endSent = true;
        }
        const std::size_t marks = report.ProgressMarks;
        if (!closed) ReadAvailable(readEnd, report, closed);
        if (report.ProgressMarks != marks) deadline = Clock::now() + timeout;
        exited = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
        if (!exited && Clock::now() >= deadline) break;
    }
    if (exited && !closed) ReadAvailable(readEnd, report, closed);
    CloseHandle(readEnd);
    outcome.Subject = report.Subject;
    DWORD code = 0;
    if (!exited) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        outcome.Problem = "the module did not return within " + SecondsText(timeoutSeconds);
    } else if (GetExitCodeProcess(process.hProcess, &code) && code >= 0xC0000000u) {
        char text[64];
        std::snprintf(text, sizeof text, "(exception 0x%08lX)", static_cast<unsigned long>(code));
        outcome.Problem = std::string("the module crashed the host process ") + text;
    } else if (code != 0 || !report.Finished) {
        outcome.Problem = "the module ended the host process (exit status " + std::to_string(code) + ")";
    } else {
        outcome.Finished = true;
        outcome.Result = std::move(report.Result);
        outcome.Subject.clear();
    }
    CloseHandle(process.hProcess);
    return outcome;
}

bool RunChildJobIfAsked(int argc, char** argv, int& exitStatus)
{
    if (argc < 4 || std::string(argv[1]) != ChildJobOption) return false;
    NoErrorDialogs();
    SetUnhandledExceptionFilter(EndWithTheException);
    const ChildJob job = FindChildJob(argv[2]);
    const auto pipe = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(argv[3], nullptr, 10)));
    if (job == nullptr) {
        exitStatus = 2;
        return true;
    }
    const std::vector<std::string> args(argv + 4, argv + argc);
    PipeChannel channel(pipe);
    const std::string last = RunJobInChild(job, args, channel);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    channel.Write(last);
    CloseHandle(pipe);
    exitStatus = 0;
    return true;
}

} // namespace bench
