// In gaugehost.exe the PE loader maps images only to read them (the Windows
// loader runs modules), so its pages are never executable.
#include <windows.h>

#include "host/loader/pe/image_memory.h"
#include "host/text/windows_error.h"

namespace gaugehost::pe {

uint8_t* MapImageMemory(uint32_t preferredBase, std::size_t length, ImageUse use, std::size_t& mapped,
                        std::string& error)
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    mapped = (length + page - 1) / page * page;
    const DWORD protection = use == ImageUse::Run ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE;
    void* memory = VirtualAlloc(nullptr, mapped, MEM_COMMIT | MEM_RESERVE, protection);
    if (memory != nullptr && reinterpret_cast<uintptr_t>(memory) == preferredBase) {
        void* elsewhere = VirtualAlloc(nullptr, mapped, MEM_COMMIT | MEM_RESERVE, protection);
        VirtualFree(memory, 0, MEM_RELEASE);
        memory = elsewhere;
    }
    if (memory == nullptr) {
        error = "cannot map " + std::to_string(mapped) + " bytes for the image: " + WindowsErrorMessage(GetLastError());
    }
    return static_cast<uint8_t*>(memory);
}

void UnmapImageMemory(uint8_t* base, std::size_t) { VirtualFree(base, 0, MEM_RELEASE); }

} // namespace gaugehost::pe
