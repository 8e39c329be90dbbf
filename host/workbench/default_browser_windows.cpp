#include "host/workbench/default_browser.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>

#include "host/text/path_text.h"
#include "host/text/windows_error.h"

namespace gaugehost {

Completion OpenInDefaultBrowser(const std::string& url)
{
    const std::wstring variable = WideText(BrowserVariable);
    const wchar_t* chosen = _wgetenv(variable.c_str());
    if (chosen != nullptr && *chosen != L'\0') {
        std::wstring line = L"\"" + std::wstring(chosen) + L"\" \"" + WideText(url) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return Refusal{500, Utf8Text(chosen) + ": " + WindowsErrorMessage(GetLastError())};
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return Done{};
    }
    // The shell may hand the address to an extension of its own, which wants
    // COM on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Above 32 is success; the rest are the old error numbers, GetLastError the reason.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WideText(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    const Completion opened =
        result > 32 ? Completion(Done{})
                    : Completion(Refusal{500, "the default browser: " + WindowsErrorMessage(GetLastError())});
    if (SUCCEEDED(com)) CoUninitialize();
    return opened;
}

} // namespace gaugehost
