#include "host/cli/console_window.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace gaugehost {
namespace {

// Wine gives a program started from a Unix terminal a console of its own
// too, bridged to the terminal, where no window closes when it ends; such a
// program has no Windows process for a parent.
bool StartedByWineFromAUnixShell()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return false;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    DWORD parent = 0;
    std::vector<DWORD> running;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
        running.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return parent == 0 || std::ranges::find(running, parent) == running.end();
}

} // namespace

bool ConsoleIsOurOwn()
{
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1 && !StartedByWineFromAUnixShell();
}

void WaitForKey()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        char byte = 0;
        DWORD read = 0;
        ReadFile(input, &byte, 1, &read, nullptr);
        return;
    }
    // Keys pressed while it ran are not the answer to a question not yet asked.
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputA(input, &record, 1, &read) || read == 0) return;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

} // namespace gaugehost
