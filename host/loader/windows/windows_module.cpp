// This build's loader: Windows' own. The system maps the module, relocates it
// when its preferred base is taken, binds its imports to the real system DLLs
// and calls its entry; what the host reads (sections, imports, exports) is
// read from the headers the system mapped, resources through the resource
// functions.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "host/loader/loaded_module.h"
#include "host/text/path_text.h"
#include "host/text/windows_error.h"

namespace gaugehost {
namespace {

class WindowsModule final : public LoadedModule {
public:
    WindowsModule(HMODULE module, std::wstring privateCopy)
        : module_(module), base_(reinterpret_cast<uint8_t*>(module)), privateCopy_(std::move(privateCopy))
    {
        ReadHeaders();
    }
    ~WindowsModule() override
    {
        FreeLibrary(module_);
        if (!privateCopy_.empty()) DeleteFileW(privateCopy_.c_str());
    }
    WindowsModule(const WindowsModule&) = delete;
    WindowsModule& operator=(const WindowsModule&) = delete;

    uint8_t* Base() const override { return base_; }
    uint32_t Size() const override { return Nt().OptionalHeader.SizeOfImage; }
    bool Contains(const void* address, std::size_t bytes) const override
    {
        const auto start = reinterpret_cast<uintptr_t>(address);
        const auto base = reinterpret_cast<uintptr_t>(base_);
        return start >= base && start - base <= Size() && bytes <= Size() - (start - base);
    }
    void* EntryPoint() const override { return base_ + Nt().OptionalHeader.AddressOfEntryPoint; }
    bool LoaderCallsEntry() const override { return true; }

    void* Export(std::string_view name) const override
    {
        const auto found = std::ranges::find(exportNames_, name);
        if (found == exportNames_.end()) return nullptr;
        return reinterpret_cast<void*>(GetProcAddress(module_, found->c_str()));
    }
    const std::vector<std::string>& ExportNames() const override { return exportNames_; }
    const std::vector<ImportName>& Imports() const override { return imports_; }
    const std::vector<SectionInfo>& Sections() const override { return sections_; }

    std::optional<std::span<const uint8_t>> Resource(uint32_t type, uint32_t id) const override
    {
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
        if (found == nullptr) return std::nullopt;
        HGLOBAL loaded = LoadResource(module_, found);
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data == nullptr) return std::nullopt;
        return std::span<const uint8_t>(static_cast<const uint8_t*>(data), SizeofResource(module_, found));
    }

    std::vector<uint32_t> ResourceIds(uint32_t type) const override
    {
        std::vector<uint32_t> ids;
        EnumResourceNamesA(module_, MAKEINTRESOURCEA(type), CollectId, reinterpret_cast<LONG_PTR>(&ids));
        std::ranges::sort(ids);
        return ids;
    }

private:
    static BOOL CALLBACK CollectId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids)
    {
        if (IS_INTRESOURCE(name)) {
            reinterpret_cast<std::vector<uint32_t>*>(ids)->push_back(
                static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
        }
        return TRUE;
    }

    const IMAGE_NT_HEADERS32& Nt() const
    {
        const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
        return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(base_ + dos.e_lfanew);
    }

    template <typename T>
    const T* At(uint32_t rva) const
    {
        return reinterpret_cast<const T*>(base_ + rva);
    }

    // The system has checked these headers before mapping the module.
    void ReadHeaders()
    {
        const IMAGE_NT_HEADERS32& nt = Nt();
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&nt);
        for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++section) {
            const char* name = reinterpret_cast<const char*>(section->Name);
            sections_.push_back({.Name = std::string(name, strnlen(name, IMAGE_SIZEOF_SHORT_NAME)),
                                 .VirtualAddress = section->VirtualAddress,
                                 .VirtualSize = section->Misc.VirtualSize,
                                 .RawSize = section->SizeOfRawData,
                                 .Characteristics = section->Characteristics});
        }
        const IMAGE_DATA_DIRECTORY& exports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        if (exports.Size != 0) {
            const auto* directory = At<IMAGE_EXPORT_DIRECTORY>(exports.VirtualAddress);
            const auto* names = At<DWORD>(directory->AddressOfNames);
            for (DWORD i = 0; i < directory->NumberOfNames; ++i)
                exportNames_.emplace_back(At<char>(names[i]));
        }
        const IMAGE_DATA_DIRECTORY& imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.Size == 0) return;
        for (const auto* dll = At<IMAGE_IMPORT_DESCRIPTOR>(imports.VirtualAddress); dll->Name != 0; ++dll) {
            // Without a lookup table the names are gone: the system has
            // overwritten the only list of them with the bound addresses.
            if (dll->OriginalFirstThunk == 0) {
                imports_.push_back({At<char>(dll->Name), "(bound, name unknown)"});
                continue;
            }
            for (const auto* thunk = At<IMAGE_THUNK_DATA32>(dll->OriginalFirstThunk); thunk->u1.AddressOfData != 0;
                 ++thunk) {
                std::string name;
                if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) {
                    name = '#';
                    name += std::to_string(IMAGE_ORDINAL32(thunk->u1.Ordinal));
                } else {
                    name = At<IMAGE_IMPORT_BY_NAME>(thunk->u1.AddressOfData)->Name;
                }
                imports_.push_back({At<char>(dll->Name), name});
            }
        }
    }

    HMODULE module_;
    uint8_t* base_;
    std::wstring privateCopy_; // the file this instance was loaded from, removed with it
    std::vector<SectionInfo> sections_;
    std::vector<std::string> exportNames_;
    std::vector<ImportName> imports_;
};

bool filesLeftFree = false;

} // namespace

void LoadModulesLeavingFilesFree() { filesLeftFree = true; }

std::vector<ImportName> ImportsThisLoaderCannotBind(const std::string&) { return {}; }

std::unique_ptr<LoadedModule> LoadModule(const std::string& path, std::string& error)
{
    // A full path, so that the system loads this file and never one of the
    // same name from its search path; and no dialog box for a bad file.
    const std::wstring wide = WideText(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || GetFullPathNameW(wide.c_str(), length, full.data(), nullptr) + 1 != length) {
        error = "cannot resolve the path " + path + ": " + WindowsErrorMessage(GetLastError());
        return nullptr;
    }
    full.resize(length - 1);
    // The system maps a file once per process, however often it is loaded;
    // a panel that places one module's gauge twice needs a second instance,
    // with records of its own, so that one comes from a copy of the file.
    // A copy, too, leaves the file free for a rebuild to replace.
    std::wstring privateCopy;
    HMODULE already = nullptr;
    if (GetModuleHandleExW(0, full.c_str(), &already)) FreeLibrary(already);
    if (already != nullptr || filesLeftFree) {
        wchar_t folder[MAX_PATH + 1];
        wchar_t copy[MAX_PATH + 1];
        if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"gau", 0, copy) == 0 ||
            !CopyFileW(full.c_str(), copy, FALSE)) {
            error = "cannot copy " + path + " to load " + (already != nullptr ? "a second instance" : "it") +
                    " from the copy: " + WindowsErrorMessage(GetLastError());
            return nullptr;
        }
        privateCopy = copy;
    }
    const std::wstring& file = privateCopy.empty() ? full : privateCopy;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        const DWORD refusal = GetLastError();
        // The system's own words for it name an .exe; a builder has a DLL in hand.
        error = std::string("the Windows loader refused it: ") +
                (refusal == ERROR_BAD_EXE_FORMAT ? "not a 32-bit Windows DLL (" + WindowsErrorMessage(refusal) + ")"
                                                 : WindowsErrorMessage(refusal));
        if (!privateCopy.empty()) DeleteFileW(privateCopy.c_str());
        return nullptr;
    }
    return std::make_unique<WindowsModule>(module, std::move(privateCopy));
}

} // namespace gaugehost
