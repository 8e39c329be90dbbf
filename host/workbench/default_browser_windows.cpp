#include "host/workbench/default_browser.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "host/text/path_text.h"
#include "host/text/windows_error.h"

namespace gaugehost {
namespace {

// shell32 and ole32 bring user32 and a dozen more DLLs into a process that
// links them, and every child job is a new process of this program: they
// are loaded only here, from the system's folder, when a page is opened.
template <typename Function>
Function* SystemFunction(const wchar_t* dll, const char* name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const HMODULE module = LoadLibraryW((std::wstring(folder, length) + L"\\" + dll).c_str());
    if (module == nullptr) return nullptr;
    // Through the generic function pointer type, which GCC lets any other become.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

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
    const auto shellExecute = SystemFunction<decltype(ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    const auto comStart = SystemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    const auto comEnd = SystemFunction<decltype(CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    if (shellExecute == nullptr || comStart == nullptr || comEnd == nullptr)
        return Refusal{500, "the default browser: " + WindowsErrorMessage(GetLastError())};
    // The shell may hand the address to an extension of its own, which wants
    // COM on the calling thread.
    const HRESULT com = comStart(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // Above 32 is success; the rest are the old error numbers, GetLastError the reason.
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(nullptr, L"open", WideText(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    const Completion opened =
        result > 32 ? Completion(Done{})
                    : Completion(Refusal{500, "the default browser: " + WindowsErrorMessage(GetLastError())});
    if (SUCCEEDED(com)) comEnd();
    return opened;
}

} // namespace gaugehost
