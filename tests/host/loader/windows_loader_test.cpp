// What only the system's loader shows: a module moved from its preferred
// base, loaded and unloaded many times, living through another thread's start
// and end, and loaded beside the other module.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gauge_fixture.h"

namespace gaugehost {
namespace {

struct PreferredPlace {
    uint32_t Base = 0;
    uint32_t Size = 0;
};

// From the file, as the loader reads it before mapping.
PreferredPlace PreferredPlaceOf(const std::string& file)
{
    std::ifstream in(DistPath(file), std::ios::binary);
    std::vector<char> bytes(4096);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    IMAGE_NT_HEADERS32 nt;
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    return {nt.OptionalHeader.ImageBase, nt.OptionalHeader.SizeOfImage};
}

// A click in the middle of mouse record `number`'s box (counted from 1).
bool ClickRecord(PanelHost& host, int number)
{
    const MouseRect& rect = host.RegisteredMouseTable()[number - 1];
    return host.Click(static_cast<int>(rect.BoxX + rect.BoxWidth / 2),
                      static_cast<int>(rect.BoxY + rect.BoxHeight / 2));
}

constexpr int HdgButtonRecord = 4;

// Install, initialize and one update with the host's refresh of every
// element; selvane's text and a click on torvik's HDG button show that the
// module's code and data work where it landed.
void ExpectGaugeWorks(PanelHost& host, const std::string& file)
{
    ASSERT_HOST(host, Install(0));
    ASSERT_HOST(host, Initialize());
    if (file == "selvane.gau") {
        host.SetVar(45, 127.0);
        ASSERT_HOST(host, Update());
        ASSERT_HOST(host, RefreshElements());
        EXPECT_EQ(host.Text(*As<StringElement>(host.Children().at(0))), "127");
    } else {
        host.SetVar(106, 0.0);
        ASSERT_HOST(host, Update());
        ASSERT_HOST(host, RefreshElements());
        host.ClearRecords();
        ASSERT_TRUE(ClickRecord(host, HdgButtonRecord)) << host.Failure();
        EXPECT_EQ(host.KeyEvents(), (std::vector<KeyEvent>{{0x1010F, 0}}));
    }
    ASSERT_HOST(host, Kill());
}

const char* const Modules[] = {"selvane.gau", "torvik.gau"};

TEST(WindowsLoader, RelocatesAModuleWhosePreferredBaseIsTaken)
{
    for (const char* file : Modules) {
        SCOPED_TRACE(file);
        const PreferredPlace preferred = PreferredPlaceOf(file);
        ASSERT_NE(preferred.Base, 0u);
        void* reserved = VirtualAlloc(reinterpret_cast<void*>(uintptr_t{preferred.Base}), preferred.Size, MEM_RESERVE,
                                      PAGE_NOACCESS);
        MEMORY_BASIC_INFORMATION there{};
        VirtualQuery(reinterpret_cast<void*>(uintptr_t{preferred.Base}), &there, sizeof there);
        ASSERT_NE(there.State, static_cast<DWORD>(MEM_FREE)) << "the preferred base could not be taken first";
        {
            auto host = LoadGauge(file);
            ASSERT_NE(host, nullptr);
            EXPECT_NE(reinterpret_cast<uintptr_t>(host->Image().Base()), preferred.Base);
            ExpectGaugeWorks(*host, file);
        }
        if (reserved != nullptr) VirtualFree(reserved, 0, MEM_RELEASE);
    }
}

TEST(WindowsLoader, AThousandLoadInstallKillUnloadCycles)
{
    for (int cycle = 0; cycle < 1000; ++cycle) {
        const char* file = Modules[cycle % 2];
        auto host = LoadGauge(file);
        ASSERT_NE(host, nullptr) << "cycle " << cycle;
        ASSERT_HOST(*host, Install(0)) << "cycle " << cycle;
        ASSERT_HOST(*host, Initialize()) << "cycle " << cycle;
        ASSERT_HOST(*host, Update()) << "cycle " << cycle;
        ASSERT_HOST(*host, RefreshElements()) << "cycle " << cycle;
        ASSERT_HOST(*host, Kill()) << "cycle " << cycle;
    }
    // The last host is gone: the system has unloaded both modules.
    EXPECT_EQ(GetModuleHandleA("selvane.gau"), nullptr);
    EXPECT_EQ(GetModuleHandleA("torvik.gau"), nullptr);
}

DWORD WINAPI ShortThread(void*) { return 42; }

// The loader keeps each module's entry point in its record of the module (the
// word after DllBase, which winternl.h leaves unnamed) and calls it from there
// as each thread starts and ends. For one thread's life a recorder stands in
// front of the module's entry.
using ModuleEntry = BOOL(WINAPI*)(HINSTANCE, DWORD, void*);
ModuleEntry recordedEntry = nullptr;
DWORD watchedThread = 0;
std::vector<DWORD> reasonsSeen;

BOOL WINAPI RecordingEntry(HINSTANCE module, DWORD reason, void* reserved)
{
    if (GetCurrentThreadId() == watchedThread) reasonsSeen.push_back(reason);
    return recordedEntry(module, reason, reserved);
}

void*& LoaderEntryWord(const void* base)
{
    // On 32-bit Windows, fs:0x30 holds the process environment block.
    PEB* process = nullptr;
    asm("movl %%fs:0x30, %0" : "=r"(process));
    LIST_ENTRY* head = &process->Ldr->InMemoryOrderModuleList;
    for (LIST_ENTRY* link = head->Flink; link != head; link = link->Flink) {
        auto* record = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
        if (record->DllBase == base) return record->Reserved3[0];
    }
    static void* none = nullptr;
    return none;
}

TEST(WindowsLoader, AThreadStartsAndEndsWhileAModuleIsLoaded)
{
    for (const char* file : Modules) {
        SCOPED_TRACE(file);
        auto host = LoadGauge(file);
        ASSERT_NE(host, nullptr);
        void*& entryWord = LoaderEntryWord(host->Image().Base());
        ASSERT_EQ(entryWord, host->Image().EntryPoint()) << "the loader's record of the module was not found";
        recordedEntry = reinterpret_cast<ModuleEntry>(entryWord);
        entryWord = reinterpret_cast<void*>(&RecordingEntry);
        reasonsSeen.clear();

        // Suspended until its id is known: the attach runs as it starts.
        DWORD id = 0;
        HANDLE thread = CreateThread(nullptr, 0, ShortThread, nullptr, CREATE_SUSPENDED, &id);
        ASSERT_NE(thread, nullptr);
        watchedThread = id;
        ResumeThread(thread);
        const DWORD waited = WaitForSingleObject(thread, 10000);
        DWORD exitCode = 0;
        GetExitCodeThread(thread, &exitCode);
        CloseHandle(thread);
        entryWord = reinterpret_cast<void*>(recordedEntry);
        ASSERT_EQ(waited, WAIT_OBJECT_0);
        EXPECT_EQ(exitCode, 42u);
        EXPECT_EQ(reasonsSeen, (std::vector<DWORD>{DLL_THREAD_ATTACH, DLL_THREAD_DETACH}));
        ExpectGaugeWorks(*host, file);
    }
}

TEST(WindowsLoader, BothModulesLoadedAtOnceKeepToThemselves)
{
    auto selvane = LoadGauge("selvane.gau");
    auto torvik = LoadGauge("torvik.gau");
    ASSERT_NE(selvane, nullptr);
    ASSERT_NE(torvik, nullptr);
    EXPECT_NE(selvane->Image().Base(), torvik->Image().Base());
    ASSERT_HOST(*selvane, Install(0));
    ASSERT_HOST(*torvik, Install(0));
    ASSERT_HOST(*selvane, Initialize());
    ASSERT_HOST(*torvik, Initialize());
    selvane->SetVar(45, 90.0);
    torvik->SetVar(106, 0.0);
    ASSERT_HOST(*selvane, Update());
    ASSERT_HOST(*torvik, Update());
    ASSERT_HOST(*selvane, RefreshElements());
    torvik->ClearRecords();
    selvane->ClearRecords();
    ASSERT_TRUE(ClickRecord(*torvik, HdgButtonRecord)) << torvik->Failure();
    ASSERT_HOST(*selvane, Click(40, 10));
    EXPECT_EQ(selvane->Text(*As<StringElement>(selvane->Children().at(0))), "090");
    EXPECT_EQ(torvik->KeyEvents(), (std::vector<KeyEvent>{{0x1010F, 0}}));
    EXPECT_EQ(selvane->KeyEvents(), (std::vector<KeyEvent>{{0x1007F, 0}}));
    ASSERT_HOST(*torvik, Kill());
    ASSERT_HOST(*selvane, Kill());
}

} // namespace
} // namespace gaugehost
