// Runs a program as a user runs it, with its output caught: on Linux through
// the shell (and a runner such as qemu-i386 or wine in front of it), on
// Windows through CreateProcess, so that no command interpreter's quoting
// stands between the test and the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/text/path_text.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace gaugehost {

struct ProgramRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text as lines, whichever line end the program's C library writes: a
// Windows program's text output ends its lines with CR LF.
inline std::string Lines(std::string text)
{
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        lines += text[at];
    }
    return lines;
}

// A file name in the test's temporary folder that no other run of it uses.
inline std::string TempPath(const std::string& name)
{
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = getpid();
#endif
    return ::testing::TempDir() + "gaugehost_" + std::to_string(process) + "_" + name;
}

// One argument, quoted for the command line. None of ours holds a quote.
inline std::string Quoted(const std::string& argument)
{
#ifdef _WIN32
    // Backslashes before the closing quote would escape it; doubled, they stand for themselves.
    std::string quoted = '"' + argument;
    for (auto at = argument.rbegin(); at != argument.rend() && *at == '\\'; ++at)
        quoted += '\\';
    return quoted + '"';
#else
    return '\'' + argument + '\'';
#endif
}

#ifdef _WIN32
// A file for a child's output, and the child itself, named and started
// through the system's UTF-16 calls, so that a name in any script reaches
// the program whole, as Explorer and a command prompt hand it over.
inline HANDLE OutputFile(const std::string& path, SECURITY_ATTRIBUTES& inherit, DWORD share = 0)
{
    return CreateFileW(WideText(path).c_str(), GENERIC_WRITE, share, &inherit, CREATE_ALWAYS, 0, nullptr);
}

inline bool StartProcess(const std::string& command, STARTUPINFOW& startup, DWORD flags, PROCESS_INFORMATION& process)
{
    std::wstring line = WideText(command);
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup, &process) !=
           0;
}
#endif

// Runs `command` (its program and arguments, each Quoted where needed).
inline ProgramRun RunProgram(const std::string& command)
{
    const std::string out = TempPath("stdout"), err = TempPath("stderr");
    ProgramRun run;
#ifdef _WIN32
    SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    HANDLE outFile = OutputFile(out, inherit);
    HANDLE errFile = OutputFile(err, inherit);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    PROCESS_INFORMATION process{};
    if (StartProcess(command, startup, 0, process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (GetExitCodeProcess(process.hProcess, &status)) run.Status = static_cast<int>(status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(outFile);
    CloseHandle(errFile);
#else
    const int raw = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    run.Status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    run.Out = Lines(Slurp(out));
    run.Err = Lines(Slurp(err));
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

#ifdef _WIN32
// A program started as Explorer starts one, in a console of its own (a
// double-click, a file dropped on its icon), its output caught in a file
// and its keyboard a pipe the test writes to.
class ProgramInOwnConsole {
public:
    explicit ProgramInOwnConsole(const std::string& command)
    {
        SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
        HANDLE out = OutputFile(out_, inherit, FILE_SHARE_READ | FILE_SHARE_WRITE);
        HANDLE keys = nullptr;
        CreatePipe(&keys, &keyboard_, &inherit, 0);
        SetHandleInformation(keyboard_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = keys;
        startup.hStdOutput = out;
        startup.hStdError = out;
        if (!StartProcess(command, startup, CREATE_NEW_CONSOLE, process_)) process_ = {};
        CloseHandle(keys);
        CloseHandle(out);
    }
    ~ProgramInOwnConsole()
    {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(keyboard_);
        std::remove(out_.c_str());
    }
    ProgramInOwnConsole(const ProgramInOwnConsole&) = delete;
    ProgramInOwnConsole& operator=(const ProgramInOwnConsole&) = delete;

    bool Started() const { return process_.hProcess != nullptr; }
    std::string Out() const { return Lines(Slurp(out_)); }
    // True once `text` is in the output, within a limit long enough for a
    // new process under Wine in an emulator.
    bool Says(const std::string& text) const
    {
        for (int tries = 0; tries < 1200; ++tries) {
            if (Out().find(text) != std::string::npos) return true;
            Sleep(100);
        }
        return false;
    }
    bool Running(DWORD milliseconds) const
    {
        return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_TIMEOUT;
    }
    void PressAKey() const
    {
        DWORD written = 0;
        WriteFile(keyboard_, "\n", 1, &written, nullptr);
    }
    // The exit status, once it ended within a minute; -1 if it did not.
    int Ended() const
    {
        DWORD status = 0;
        if (Running(60'000) || !GetExitCodeProcess(process_.hProcess, &status)) return -1;
        return static_cast<int>(status);
    }

private:
    std::string out_ = TempPath("own-console-out");
    HANDLE keyboard_ = nullptr;
    PROCESS_INFORMATION process_{};
};
#endif

// Well-formed UTF-8 with no control character but line ends: what a program
// may print of a file's text, whatever bytes the file held.
inline bool IsPrintedText(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0 || text.size() - at < static_cast<std::size_t>(length)) return false;
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3Fu);
        }
        constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if ((code < 0x20 && code != '\n' && code != '\r') || (code >= 0x7F && code <= 0x9F)) return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

#ifdef GAUGEHOST_PROGRAM
// The command line of gaugehost with `args`, behind the runner this build
// needs (none, qemu-i386, Wine).
inline std::string GaugehostCommand(const std::string& args)
{
    const std::string runner = GAUGEHOST_RUNNER;
    return (runner.empty() ? "" : Quoted(runner) + " ") + Quoted(GAUGEHOST_PROGRAM) + " " + args;
}
#endif

} // namespace gaugehost
