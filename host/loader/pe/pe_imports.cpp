// The module's import table: bound to the host's stand-ins, so the module
// calls into the host wherever it would call a system DLL, or only listed.
#include <algorithm>

#include "host/loader/pe/pe_load_steps.h"
#include "host/text/windows_name.h"

namespace gaugehost::pe {

const StandIn* FindStandIn(std::span<const StandIn> standIns, std::string_view dll, std::string_view name)
{
    const auto found = std::ranges::find_if(
        standIns, [&](const StandIn& standIn) { return standIn.Name == name && SameWindowsName(standIn.Dll, dll); });
    return found == standIns.end() ? nullptr : &*found;
}

namespace {

constexpr std::size_t MaxImports = 0x10000;

// Calls `found` with each import by name and the RVA of its slot in the
// import address table, in the table's order; stops at the first damage or
// the first import `found` refuses.
template <typename Found>
bool WalkImports(std::span<uint8_t> image, DataDirectory imports, std::string& error, Found found)
{
    if (imports.Size == 0) {
        return true;
    }
    const ByteView view(image);
    std::size_t total = 0;
    // Like Windows, the walk ends at the empty descriptor, not at the
    // directory's size; the image's bounds keep it finite and the cap keeps
    // damaged tables from costing minutes.
    for (uint64_t descriptor = imports.Rva, count = 0;; descriptor += import_descriptor::Size, ++count) {
        if (count == MaxImports) {
            return Fail(error, "the module imports from more than " + std::to_string(MaxImports) + " DLLs");
        }
        if (!view.Has(descriptor, import_descriptor::Size)) {
            return Fail(error, "import descriptor at RVA " + Hex(descriptor) +
                                   " runs outside the image before the terminating entry");
        }
        const uint32_t lookupRva = view.U32(descriptor + import_descriptor::LookupTable);
        const uint32_t nameRva = view.U32(descriptor + import_descriptor::Name);
        const uint32_t addressRva = view.U32(descriptor + import_descriptor::AddressTable);
        if (nameRva == 0 && addressRva == 0) {
            return true;
        }
        const std::optional<std::string> dll = view.CString(nameRva, MaxNameLength);
        if (!dll || dll->empty()) {
            return Fail(error,
                        "import DLL name at RVA " + Hex(nameRva) + " is not a terminated string inside the image");
        }
        if (addressRva == 0) {
            return Fail(error, "imports from " + ModuleText(*dll) + " have no import address table");
        }
        const uint64_t tableRva = lookupRva != 0 ? lookupRva : addressRva;
        for (uint64_t index = 0;; ++index) {
            const uint64_t lookupSlot = tableRva + index * 4;
            const uint64_t addressSlot = uint64_t{addressRva} + index * 4;
            if (!view.Has(lookupSlot, 4)) {
                return Fail(error, "import lookup table of " + ModuleText(*dll) + " runs outside the image");
            }
            const uint32_t thunk = view.U32(lookupSlot);
            if (thunk == 0) {
                break;
            }
            if (!view.Has(addressSlot, 4)) {
                return Fail(error, "import address table of " + ModuleText(*dll) + " runs outside the image");
            }
            if (total++ == MaxImports) {
                return Fail(error, "the module imports more than " + std::to_string(MaxImports) + " functions");
            }
            // An import by ordinal is named by its number, as "#12".
            std::optional<std::string> name = std::string(1, '#');
            if ((thunk & import_descriptor::OrdinalFlag) != 0) {
                name->append(std::to_string(thunk & 0xFFFFu));
            } else {
                name = view.CString(uint64_t{thunk} + import_descriptor::HintSize, MaxNameLength);
                if (!name || name->empty()) {
                    return Fail(error, "import name at RVA " + Hex(thunk) + " from " + ModuleText(*dll) +
                                           " is not a terminated string inside the image");
                }
            }
            if (!found(ImportName{*dll, *name}, addressSlot)) {
                return false;
            }
        }
    }
}

} // namespace

bool BindImports(std::span<uint8_t> image, DataDirectory imports, std::span<const StandIn> standIns,
                 std::vector<ImportName>& bound, std::string& error)
{
    return WalkImports(image, imports, error, [&](const ImportName& import, uint64_t addressSlot) {
        bound.push_back(import);
        // The host offers stand-ins by name only.
        const StandIn* standIn = FindStandIn(standIns, import.Dll, import.Name);
        if (standIn == nullptr) {
            return Fail(error, "unresolved import " + ModuleText(import.Dll + "!" + import.Name));
        }
        WriteU32(image, addressSlot, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(standIn->Address)));
        return true;
    });
}

bool ListImports(std::span<uint8_t> image, DataDirectory imports, std::vector<ImportName>& listed, std::string& error)
{
    return WalkImports(image, imports, error, [&](const ImportName& import, uint64_t) {
        listed.push_back(import);
        return true;
    });
}

} // namespace gaugehost::pe
