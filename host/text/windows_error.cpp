#include "host/text/windows_error.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/text/path_text.h"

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
    // In UTF-16, then UTF-8 as every message: the ANSI form would carry a
    // localized Windows' accents in its code page into UTF-8 output.
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, static_cast<DWORD>(std::size(text)), nullptr);
    std::string message = WithoutInserts(Utf8Text(std::wstring_view(text, length)));
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return "Windows error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

} // namespace gaugehost
