/*
 * Asks the system through a process handle whether an id is running and when it was created, and
 * describes the running process by the same lookup.
 */
#include <windows.h>

#include "host/text/path_text.h"
#include "host/workbench/recovery_owner.h"

namespace gaugehost {

std::optional<std::uint64_t> StartOfProcess(std::int64_t pid)
{
    if (pid <= 0) return std::nullopt;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // A process of another user's cannot be opened, and may be running.
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED ? std::optional<std::uint64_t>(0) : std::nullopt;
    DWORD code = 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    // An ended process can still be opened while a handle to it remains, so opening it alone does
    // not prove it runs.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    const bool timed = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!running) return std::nullopt;
    // Joins the halves into one count of 100 ns steps: high 1 and low 5 give 4294967301.
    return timed ? (static_cast<std::uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime) : 0;
}

RecoveryOwner ThisProcess()
{
    wchar_t wide[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    const std::string machine = GetComputerNameW(wide, &length) ? Utf8Text(std::wstring_view(wide, length)) : "";
    const std::int64_t pid = GetCurrentProcessId();
    // With Boot empty, MayBeAlive skips its boot comparison and goes by id and start time.
    return RecoveryOwner{.Pid = pid, .Machine = machine, .Boot = "", .Started = StartOfProcess(pid).value_or(0)};
}

} // namespace gaugehost
