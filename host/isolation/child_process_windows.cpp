// The child as a new process of this same program: Windows has no fork. It
// starts with `--child-job NAME ANSWER REQUEST`, two inherited pipes, and
// RunChildJobIfAsked, first thing in main, reads the whole request from the
// one, answers it by the job of that name and writes to the other. The
// request does not go on the command line: Windows cuts that at 32,767
// characters, which a serve's unsaved edits or a module's text can outgrow.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "host/isolation/child_outcome.h"
#include "host/isolation/child_process.h"
#include "host/isolation/child_protocol.h"
#include "host/text/path_text.h"

namespace gaugehost {
namespace {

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

std::string PipeProblem()
{
    return "cannot open a pipe to a child process (error " + std::to_string(GetLastError()) + ")";
}

std::string HandleArgument(HANDLE handle)
{
    return std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
}

HANDLE HandleOfArgument(const char* argument)
{
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(argument, nullptr, 10)));
}

// The whole request, then the end of it: the child reads to the pipe's close.
// A child that is gone before reading it all closes its end, which ends the
// write here; the pipe has room for all of it besides, so that a child that
// never reads holds up nothing but this thread.
void WriteRequest(HANDLE pipe, const std::string& request)
{
    std::size_t sent = 0;
    while (sent < request.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(request.size() - sent, 1 << 16));
        if (!WriteFile(pipe, request.data() + sent, chunk, &written, nullptr) || written == 0) break;
        sent += written;
    }
    CloseHandle(pipe);
}

// The request the parent writes, to the pipe's close; false, with why in
// `problem`, when the pipe fails first.
bool ReadRequest(HANDLE pipe, std::string& request, std::string& problem)
{
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr)) {
            request.append(buffer, got);
            continue;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) return true; // the parent closed its end: that was all of it
        problem = "the child process could not read its request (error " + std::to_string(error) + ")";
        return false;
    }
}

// What the pipe holds now, into `watch`, which hears of the pipe's close.
void ReadAvailable(HANDLE pipe, ChildWatch& watch)
{
    char buffer[4096];
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
            watch.PipeClosed();
            return;
        }
        if (available == 0) return;
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0) {
            watch.PipeClosed();
            return;
        }
        watch.Read({buffer, got});
    }
}

} // namespace

ChildEnd RunChildProcess(const ChildJob& job, const std::string& request, ChildWatch& watch,
                         const ChildEndRequest& endRequest)
{
    ChildEnd end;
    // Every handle that may be inherited is, by whichever child starts while
    // it is open: a child started beside this one would hold this one's
    // request pipe open, and this child would wait for its request's end as
    // long as the other lives. Children therefore start one at a time, and
    // the ends they inherit are closed here before the next one starts.
    static std::mutex starting;
    std::unique_lock startLock(starting);
    SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // Room for a job's whole answer (a gauge's picture, say), so that the
    // child need not wait for the parent's next look below to go on.
    constexpr DWORD PipeBytes = 1 << 20;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, PipeBytes)) {
        end.StartProblem = PipeProblem();
        return end;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE requestRead = nullptr, requestWrite = nullptr;
    if (!CreatePipe(&requestRead, &requestWrite, &inherit, static_cast<DWORD>(request.size() + 1))) {
        end.StartProblem = PipeProblem();
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return end;
    }
    SetHandleInformation(requestWrite, HANDLE_FLAG_INHERIT, 0);
    // A long path and any script: the folder gaugehost.exe lies in is the user's.
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::string command = CommandLineArgument(Utf8Text(self)) + " " + ChildJobOption + " " +
                          CommandLineArgument(job.Name) + " " + HandleArgument(writeEnd) + " " +
                          HandleArgument(requestRead);

    NoErrorDialogs(); // the child inherits the error mode
    // A quiet job's output goes nowhere, through a handle of its own.
    const HANDLE nowhere = job.Quiet ? CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                   OPEN_EXISTING, 0, nullptr)
                                     : INVALID_HANDLE_VALUE;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nowhere != INVALID_HANDLE_VALUE ? nowhere : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = nowhere != INVALID_HANDLE_VALUE ? nowhere : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring line = WideText(command);
    // Suspended until it is in the job, so that none of its code runs outside.
    const BOOL started = CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                        nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
    CloseHandle(writeEnd);
    CloseHandle(requestRead);
    startLock.unlock();
    if (!started) {
        end.StartProblem = "cannot start a child process (error " + std::to_string(startError) + ")";
        CloseHandle(readEnd);
        CloseHandle(requestWrite);
        return end;
    }
    if (const HANDLE children = ChildrenJob()) AssignProcessToJobObject(children, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    std::thread requestWriter(WriteRequest, requestWrite, std::cref(request));

    watch.AwaitStart();
    bool exited = false, endSent = false;
    while (!exited) {
        if (!endSent && endRequest && endRequest()) {
            TerminateProcess(process.hProcess, 0);
            endSent = true;
        }
        if (!watch.IsPipeClosed()) ReadAvailable(readEnd, watch);
        // An anonymous pipe cannot be waited on. Twenty looks a second keep
        // the end request's promise and leave the CPU to the child (under
        // Wine each look is two calls to its server); the child's end still
        // ends the wait at once.
        exited = WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
        if (!exited && watch.Overdue()) break;
    }
    if (exited && !watch.IsPipeClosed()) ReadAvailable(readEnd, watch);
    CloseHandle(readEnd);
    DWORD code = 0;
    if (!exited) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        end.TimedOut = true;
    } else if (GetExitCodeProcess(process.hProcess, &code) && code >= 0xC0000000u) {
        // An exception's code: EndWithTheException makes it the exit status.
        end.ExceptionCode = code;
    } else {
        end.ExitStatus = code;
    }
    requestWriter.join(); // the child, gone, holds the request's pipe open no more
    CloseHandle(process.hProcess);
    return end;
}

bool RunChildJobIfAsked(const std::vector<std::string>& args, std::span<const ChildJob> jobs, int& exitStatus)
{
    if (args.size() != 5 || args[1] != ChildJobOption) return false;
    NoErrorDialogs();
    SetUnhandledExceptionFilter(EndWithTheException);
    const HANDLE pipe = HandleOfArgument(args[3].c_str());
    const HANDLE requestPipe = HandleOfArgument(args[4].c_str());
    PipeChannel channel(pipe);
    std::string request, problem;
    const bool read = ReadRequest(requestPipe, request, problem);
    CloseHandle(requestPipe);
    if (read) {
        AnswerInChild(jobs, args[2], request, channel);
    } else {
        AnswerProblemInChild(problem, channel);
    }
    CloseHandle(pipe);
    exitStatus = 0;
    return true;
}

} // namespace gaugehost
