/*
 * Asks the system for a code's wording and trims the line end it comes with.
 */
#include "host/text/windows_error.h"

#include <windows.h>

namespace gaugehost {

std::string WindowsErrorMessage(unsigned long code)
{
    char text[512] = {};
    // No arguments are passed, so inserts must stay unexpanded. Failure returns length 0, hence an
    // empty message.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return "Windows error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

} // namespace gaugehost
