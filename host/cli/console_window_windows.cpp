#include "host/cli/console_window.h"

#include <windows.h>

namespace gaugehost {

bool ConsoleIsOurOwn()
{
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1;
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
