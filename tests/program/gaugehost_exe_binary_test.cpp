// The built gaugehost.exe as an old Windows' loader sees it: the Windows its
// README.txt names, the version its header declares and the Windows that
// introduced each function it imports must all agree, so that an older
// Windows refuses the program in its own words instead of failing on a
// missing function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/loader/pe/pe_image.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

constexpr uint32_t Version(uint16_t major, uint16_t minor) { return uint32_t{major} << 16 | minor; }

std::string VersionText(uint32_t version)
{
    return std::to_string(version >> 16) + "." + std::to_string(version & 0xFFFF);
}

// What the README may call the oldest Windows, as its version numbers.
const std::vector<std::pair<std::string, uint32_t>> WindowsNames = {
    {"Windows 95", Version(4, 0)},  {"Windows NT 4.0", Version(4, 0)}, {"Windows 2000", Version(5, 0)},
    {"Windows XP", Version(5, 1)},  {"Windows Vista", Version(6, 0)},  {"Windows 7", Version(6, 1)},
    {"Windows 8.1", Version(6, 3)}, {"Windows 8", Version(6, 2)},      {"Windows 10", Version(10, 0)},
};

// The Windows that introduced each function gaugehost.exe may import, by
// the system's own documentation of each. A new import must be looked up
// and added here; one missing from the table fails the test. MinGW-w64's C
// runtime binds to msvcrt.dll as Windows XP ships it, so that DLL is one
// entry.
struct IntroducedIn {
    const char* Dll;
    uint32_t Version;
    const char* Functions; // separated by spaces; empty for the whole DLL
};

const IntroducedIn Introductions[] = {
    {"kernel32.dll", Version(4, 0),
     "CancelIo CloseHandle CopyFileA CopyFileW CreateEventA CreateEventW CreateFileA CreateFileW CreatePipe "
     "CreateProcessA CreateProcessW CreateSemaphoreA DeleteCriticalSection DeleteFileA DeleteFileW DuplicateHandle "
     "EnterCriticalSection EnumResourceNamesA EnumResourceNamesW FileTimeToSystemTime FindClose FindFirstFileW "
     "FindNextFileW FindResourceA FindResourceW FlushConsoleInputBuffer FlushFileBuffers FormatMessageA "
     "FormatMessageW FreeLibrary GetCommandLineW GetComputerNameW GetConsoleMode GetConsoleOutputCP GetCurrentProcess "
     "GetCurrentProcessId GetCurrentThread GetCurrentThreadId GetDiskFreeSpaceExW GetEnvironmentVariableW "
     "GetExitCodeProcess GetFileAttributesW GetFileAttributesExW GetFileInformationByHandle GetFileType "
     "GetFullPathNameA GetFullPathNameW GetHandleInformation GetLastError GetModuleFileNameA GetModuleFileNameW "
     "GetModuleHandleA GetModuleHandleW GetOverlappedResult GetProcAddress GetProcessAffinityMask GetProcessTimes "
     "GetStartupInfoA GetStartupInfoW GetStdHandle GetSystemDirectoryW GetSystemInfo GetSystemTimeAdjustment "
     "GetSystemTimeAsFileTime "
     "GetTempFileNameA GetTempFileNameW GetTempPathA GetTempPathW GetThreadContext GetThreadPriority GetThreadTimes "
     "GetVolumeInformationW InitializeCriticalSection IsDBCSLeadByteEx IsDebuggerPresent LeaveCriticalSection "
     "LoadLibraryA LoadLibraryExA LoadLibraryExW LoadLibraryW LoadResource LocalFree LockResource MoveFileExW "
     "MultiByteToWideChar OpenProcess OutputDebugStringA PeekNamedPipe QueryPerformanceCounter "
     "QueryPerformanceFrequency RaiseException ReadConsoleInputA ReadConsoleInputW ReadDirectoryChangesW ReadFile "
     "ReleaseSemaphore RemoveDirectoryW ResetEvent ResumeThread SetConsoleCtrlHandler SetEndOfFile SetErrorMode "
     "SetEvent SetFilePointer SetHandleInformation SetLastError SetProcessAffinityMask SetSystemTime "
     "SetThreadContext SetThreadPriority SetUnhandledExceptionFilter SizeofResource Sleep SuspendThread "
     "TerminateProcess TlsAlloc TlsGetValue TlsSetValue TryEnterCriticalSection VirtualAlloc VirtualFree "
     "VirtualProtect VirtualQuery WaitForMultipleObjects WaitForSingleObject WideCharToMultiByte WriteConsoleW "
     "WriteFile"},
    {"kernel32.dll", Version(5, 0),
     "AssignProcessToJobObject CreateHardLinkW CreateJobObjectA CreateJobObjectW FindFirstVolumeW FindNextVolumeW "
     "FindVolumeClose GetFileSizeEx SetInformationJobObject"},
    {"kernel32.dll", Version(5, 1),
     "AddVectoredExceptionHandler CreateToolhelp32Snapshot GetConsoleProcessList GetModuleHandleExA "
     "GetModuleHandleExW Process32FirstW Process32NextW RemoveVectoredExceptionHandler"},
    {"kernel32.dll", Version(6, 0), "GetTickCount64"},
    {"ws2_32.dll", Version(4, 0),
     "WSACleanup WSAGetLastError WSASocketW WSAStartup __WSAFDIsSet accept bind closesocket connect getpeername "
     "getsockname getsockopt htonl ioctlsocket listen ntohs recv select send setsockopt shutdown socket"},
    {"ws2_32.dll", Version(5, 1), "freeaddrinfo getaddrinfo getnameinfo"},
    {"shell32.dll", Version(4, 0), "CommandLineToArgvW ShellExecuteA ShellExecuteW"},
    {"ole32.dll", Version(4, 0), "CoInitializeEx CoUninitialize"},
    {"msvcrt.dll", Version(5, 1), ""},
};

// The Windows that introduced DLL!function, or nothing for one the table
// does not know.
std::optional<uint32_t> Introduced(const std::string& dll, const std::string& function)
{
    for (const IntroducedIn& entry : Introductions) {
        if (!SameWindowsName(entry.Dll, dll)) continue;
        if (*entry.Functions == '\0') return entry.Version;
        std::istringstream names(entry.Functions);
        for (std::string name; names >> name;)
            if (name == function) return entry.Version;
    }
    return std::nullopt;
}

// The version of the Windows the README names as the oldest it runs on:
// "runs on Windows NAME or any later Windows".
std::optional<uint32_t> ReadmeVersion(std::string& named)
{
    std::ifstream file(GAUGEHOST_README, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string lead = "runs on ";
    const std::size_t at = text.find(lead);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t end = text.find(" or any later Windows", at);
    if (end == std::string::npos) return std::nullopt;
    named = text.substr(at + lead.size(), end - at - lead.size());
    for (const auto& [name, version] : WindowsNames)
        if (named == name) return version;
    return std::nullopt;
}

class GaugehostExe : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        image = PeImage::MapFileWithoutRunning(GAUGEHOST_EXE, error);
        ASSERT_NE(image, nullptr) << GAUGEHOST_EXE << ": " << error;
        readme = ReadmeVersion(named);
        ASSERT_TRUE(readme) << "the README names no Windows it knows as the oldest (\"" << named << "\")";
    }

    std::unique_ptr<PeImage> image;
    std::string named;
    std::optional<uint32_t> readme;
};

TEST_F(GaugehostExe, HeaderDeclaresTheWindowsTheReadmeNames)
{
    const PeHeaders& headers = image->Headers();
    EXPECT_EQ(VersionText(Version(headers.MajorSubsystemVersion, headers.MinorSubsystemVersion)), VersionText(*readme))
        << "subsystem version against " << named;
    EXPECT_EQ(VersionText(Version(headers.MajorOsVersion, headers.MinorOsVersion)), VersionText(*readme))
        << "OS version against " << named;
}

TEST_F(GaugehostExe, ImportsNothingNewerThanTheNamedWindows)
{
    ASSERT_FALSE(image->Imports().empty());
    for (const ImportName& import : image->Imports()) {
        const std::optional<uint32_t> introduced = Introduced(import.Dll, import.Name);
        if (!introduced) {
            ADD_FAILURE() << import.Dll << "!" << import.Name << ": not in the table; look up the Windows that "
                          << "introduced it";
            continue;
        }
        EXPECT_LE(*introduced, *readme) << import.Dll << "!" << import.Name << " needs Windows "
                                        << VersionText(*introduced) << ", newer than " << named;
    }
}

// Neither check can pass by leaving the version low: the runtime needs
// the newest function in the table, so the named Windows is the oldest
// one the imports allow, not merely one they do not exceed.
TEST_F(GaugehostExe, NamedWindowsIsTheOldestTheImportsAllow)
{
    uint32_t newest = 0;
    for (const ImportName& import : image->Imports())
        newest = std::max(newest, Introduced(import.Dll, import.Name).value_or(0));
    EXPECT_EQ(VersionText(newest), VersionText(*readme)) << named;
}

} // namespace
} // namespace gaugehost
