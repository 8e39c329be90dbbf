// Finds the addresses of the records a module exports by name.
#include "host/loader/pe/pe_load_steps.h"

namespace gaugehost::pe {

namespace {
// 65536 values, 0 to 65535, fit a 16-bit index, so a table of exactly that many entries still
// passes.
constexpr uint32_t MaxExports = 0x10000;
} // namespace

// Walks the name table rather than the address table, so a function exported by ordinal alone
// yields no entry, and one with two names yields two. Entries are appended in name table order.
// One bad export fails the whole read, and those found before it stay in `entries`.
bool ReadExports(ByteView image, DataDirectory exports, std::vector<ExportEntry>& entries, std::string& error)
{
    // A module without exports is no error: `entries` stays as it came.
    if (exports.Size == 0) {
        return true;
    }
    // The declared size and the image must both hold the 40-byte record, since its fields are read
    // below without another check.
    if (exports.Size < export_directory::Size || !image.Has(exports.Rva, export_directory::Size)) {
        return Fail(error, "export directory at RVA " + Hex(exports.Rva) + " is truncated");
    }
    const uint32_t functionCount = image.U32(exports.Rva + export_directory::NumberOfFunctions);
    const uint32_t nameCount = image.U32(exports.Rva + export_directory::NumberOfNames);
    const uint32_t functionsRva = image.U32(exports.Rva + export_directory::AddressOfFunctions);
    const uint32_t namesRva = image.U32(exports.Rva + export_directory::AddressOfNames);
    const uint32_t ordinalsRva = image.U32(exports.Rva + export_directory::AddressOfNameOrdinals);
    // Names reach functions through 16-bit indices, so more cannot be meant;
    // the cap also keeps a damaged count from costing minutes.
    if (functionCount > MaxExports || nameCount > MaxExports) {
        return Fail(error, "export directory declares " + std::to_string(functionCount) + " functions and " +
                               std::to_string(nameCount) + " names, more than 16-bit indices reach");
    }
    // The three tables are checked whole here, so the loop can read any entry below the counts
    // without checking each one.
    if (!image.Has(functionsRva, uint64_t{functionCount} * 4)) {
        return Fail(error, "export address table at RVA " + Hex(functionsRva) + " runs outside the image");
    }
    if (!image.Has(namesRva, uint64_t{nameCount} * 4)) {
        return Fail(error, "export name table at RVA " + Hex(namesRva) + " runs outside the image");
    }
    if (!image.Has(ordinalsRva, uint64_t{nameCount} * 2)) {
        return Fail(error, "export ordinal table at RVA " + Hex(ordinalsRva) + " runs outside the image");
    }
    // Added in 64 bits: an RVA of 0xFFFFFFF0 with size 0x28 ends at 0x100000018 instead of
    // wrapping to 0x18.
    const uint64_t directoryEnd = uint64_t{exports.Rva} + exports.Size;
    for (uint32_t index = 0; index < nameCount; ++index) {
        const uint32_t nameRva = image.U32(namesRva + uint64_t{index} * 4);
        const std::optional<std::string> name = image.CString(nameRva, MaxNameLength);
        if (!name) {
            return Fail(error, "export name at RVA " + Hex(nameRva) + " is not a terminated string inside the image");
        }
        // The ordinal table runs parallel to the name table and holds plain indices into the
        // address table, with no ordinal base added. If name 2 has the value 5 there, its address
        // is read at functionsRva + 20.
        const uint16_t function = image.U16(ordinalsRva + uint64_t{index} * 2);
        if (function >= functionCount) {
            return Fail(error, "export " + ModuleText(*name) + " has function index " + std::to_string(function) +
                                   " beyond the " + std::to_string(functionCount) + " in the address table");
        }
        const uint32_t rva = image.U32(functionsRva + uint64_t{function} * 4);
        // An address inside the export directory names another DLL's export,
        // which the host has no way to load.
        if (rva >= exports.Rva && rva < directoryEnd) {
            return Fail(error, "export " + ModuleText(*name) + " is forwarded to another DLL");
        }
        // Zero marks an unused slot in the address table, so a name that leads to one has no
        // address to give.
        if (rva == 0 || rva >= image.Size()) {
            return Fail(error, "export " + ModuleText(*name) + " RVA " + Hex(rva) + " lies outside the image");
        }
        entries.push_back({*name, rva});
    }
    return true;
}

} // namespace gaugehost::pe
