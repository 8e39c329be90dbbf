#include "host/text/windows_error.h"

#include <windows.h>

#include <algorithm>

namespace gaugehost {
namespace {

// A system message may hold inserts (%1, %2!d!) for a caller's words; taken
// without them, it would show "%1" to the user.
std::string WithoutInserts(const std::string& message)
{
    std::string plain;
    for (std::size_t at = 0; at < message.size(); ++at) {
        if (message[at] != '%' || at + 1 == message.size() || message[at + 1] < '1' || message[at + 1] > '9') {
            plain += message[at];
            continue;
        }
        while (at + 1 < message.size() && message[at + 1] >= '0' && message[at + 1] <= '9')
            ++at;
        if (at + 1 < message.size() && message[at + 1] == '!')
            at = std::min(message.find('!', at + 2), message.size() - 1);
        plain += "the file";
    }
    return plain;
}

} // namespace

std::string WindowsErrorMessage(unsigned long code)
{
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message = WithoutInserts(std::string(text, length));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return "Windows error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

} // namespace gaugehost
