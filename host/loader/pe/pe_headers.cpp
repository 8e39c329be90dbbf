// Reads and checks the DOS, COFF and optional headers and the section table:
// everything later steps rely on to stay inside the file and the image.
#include <algorithm>

#include "host/loader/pe/pe_load_steps.h"

namespace gaugehost::pe {

namespace {

// The format's own limit on the number of sections.
constexpr uint32_t MaxSections = 96;
constexpr uint32_t MinFileAlignment = 512;
constexpr uint32_t MaxFileAlignment = 0x10000;

// A power of two has one bit set, so clearing its lowest bit leaves nothing: 0x1000 & 0xFFF is 0,
// while 0x1800 & 0x17FF is 0x1000. Zero would pass the bit test, so it is refused apart.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Works in 64 bits, so a 32-bit value near its top does not wrap round when the alignment is
// added. 0x400 aligned to 0x1000 gives 0x1000, and 0x1000 stays 0x1000.
uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// The names serve error messages; the index picks the name, so the table has to keep the order of
// the directory indices.
const char* DirectoryName(uint32_t index)
{
    static constexpr const char* names[directory::Count] = {"export",
                                                            "import",
                                                            "resource",
                                                            "exception",
                                                            "security",
                                                            "base relocation",
                                                            "debug",
                                                            "architecture",
                                                            "global pointer",
                                                            "TLS",
                                                            "load configuration",
                                                            "bound import",
                                                            "import address table",
                                                            "delay import",
                                                            "CLR runtime",
                                                            "reserved"};
    return index < directory::Count ? names[index] : "unknown";
}

// A name that fills the whole field has no zero after it, so the field's size ends the loop as
// well as a zero does.
std::string SectionName(ByteView header)
{
    std::string name;
    for (uint32_t i = 0; i < section_header::NameSize && header.U8(section_header::Name + i) != 0; ++i) {
        name.push_back(static_cast<char>(header.U8(section_header::Name + i)));
    }
    return name;
}

// Sets the message and gives back the empty layout in one expression, so that each check in
// ReadLayout can refuse the file with a single return.
std::optional<ImageLayout> NoLayout(std::string& error, std::string message)
{
    error = std::move(message);
    return std::nullopt;
}

} // namespace

// The checks go from the outside in: a header is known to lie inside the file before its fields
// are read, and the first check that fails ends the reading with its reason in `error`. On success
// `error` is left untouched, so a caller that wants it empty clears it first.
std::optional<ImageLayout> ReadLayout(ByteView file, std::string& error)
{
    if (file.Size() == 0) {
        return NoLayout(error, "not a Windows DLL: the file is empty");
    }
    if (!file.Has(0, dos::Size)) {
        return NoLayout(error, "not a Windows DLL: the file has " + std::to_string(file.Size()) +
                                   " bytes, too few for the DOS header every one begins with (" +
                                   std::to_string(dos::Size) + ")");
    }
    if (file.U16(dos::Magic) != dos::Signature) {
        return NoLayout(error, "not a Windows DLL: it does not begin with MZ, as every one does");
    }
    const uint32_t ntOffset = file.U32(dos::NewHeaderOffset);
    // An offset past the end gets its own message, apart from the one below for a header that
    // begins inside the file but does not end there.
    if (ntOffset >= file.Size()) {
        return NoLayout(error, "not a Windows DLL, or one cut short: its e_lfanew " + Hex(ntOffset) +
                                   " points past the end of the file (" + std::to_string(file.Size()) + " bytes)");
    }
    if (!file.Has(ntOffset, NtSignatureSize + file_header::Size)) {
        return NoLayout(error, "a Windows DLL cut short: truncated PE header at " + Hex(ntOffset));
    }
    if (file.U32(ntOffset) != NtSignature) {
        return NoLayout(error,
                        "not a Windows DLL: a DOS program, or damaged (no PE signature at " + Hex(ntOffset) + ")");
    }

    // File offsets are kept in 64 bits from here on, so adding sizes read from the file to them
    // cannot wrap round.
    const uint64_t coff = uint64_t{ntOffset} + NtSignatureSize;
    ImageLayout layout;
    PeHeaders& headers = layout.Headers;
    headers.Machine = file.U16(coff + file_header::Machine);
    // Settled ahead of the optional header, whose layout differs between kinds of module: an x64
    // DLL, machine 0x8664, is refused here by its processor and does not reach the magic check
    // below.
    if (headers.Machine != file_header::MachineI386) {
        return NoLayout(error, "a module for another processor (machine " + Hex(headers.Machine) +
                                   ", not i386, 0x14C): the simulator loads only 32-bit x86 modules");
    }
    headers.Characteristics = file.U16(coff + file_header::Characteristics);
    headers.TimeDateStamp = file.U32(coff + file_header::TimeDateStamp);
    const uint32_t sectionCount = file.U16(coff + file_header::NumberOfSections);
    if (sectionCount == 0 || sectionCount > MaxSections) {
        return NoLayout(error, "number of sections " + std::to_string(sectionCount) + " is outside 1.." +
                                   std::to_string(MaxSections));
    }

    const uint32_t optionalSize = file.U16(coff + file_header::SizeOfOptionalHeader);
    const uint64_t optional = coff + file_header::Size;
    // The fixed fields come before the data directories, so a header long enough to reach the
    // directories holds all the fields read below.
    if (optionalSize < optional_header::DataDirectories) {
        return NoLayout(error, "SizeOfOptionalHeader " + std::to_string(optionalSize) +
                                   " is smaller than a PE32 optional header");
    }
    if (!file.Has(optional, optionalSize)) {
        return NoLayout(error, "truncated optional header at " + Hex(optional));
    }
    const uint16_t magic = file.U16(optional + optional_header::Magic);
    if (magic != optional_header::Pe32Magic) {
        return NoLayout(error, "a 64-bit module (optional header magic " + Hex(magic) +
                                   ", not PE32, 0x10B): the simulator loads only 32-bit modules");
    }
    // The file's own count may be any 32-bit number, so it is cut to the directories known here;
    // the product in the next check then stays small. With all 16 directories of 8 bytes after 96
    // bytes of fixed fields, the optional header must have at least 224 bytes.
    const uint32_t directoryCount =
        std::min(file.U32(optional + optional_header::NumberOfRvaAndSizes), directory::Count);
    if (optional_header::DataDirectories + directoryCount * optional_header::DataDirectorySize > optionalSize) {
        return NoLayout(error, "SizeOfOptionalHeader " + std::to_string(optionalSize) + " cannot hold its " +
                                   std::to_string(directoryCount) + " data directories");
    }

    headers.EntryPointRva = file.U32(optional + optional_header::AddressOfEntryPoint);
    headers.ImageBase = file.U32(optional + optional_header::ImageBase);
    headers.MajorOsVersion = file.U16(optional + optional_header::MajorOsVersion);
    headers.MinorOsVersion = file.U16(optional + optional_header::MinorOsVersion);
    headers.MajorSubsystemVersion = file.U16(optional + optional_header::MajorSubsystemVersion);
    headers.MinorSubsystemVersion = file.U16(optional + optional_header::MinorSubsystemVersion);
    headers.Subsystem = file.U16(optional + optional_header::Subsystem);
    headers.DllCharacteristics = file.U16(optional + optional_header::DllCharacteristics);
    headers.SizeOfImage = file.U32(optional + optional_header::SizeOfImage);
    layout.SizeOfHeaders = file.U32(optional + optional_header::SizeOfHeaders);
    const uint32_t sectionAlignment = file.U32(optional + optional_header::SectionAlignment);
    const uint32_t fileAlignment = file.U32(optional + optional_header::FileAlignment);

    // The section alignment is a divisor further down, in AlignUp and in the test of each
    // section's address, so zero has to be refused by this point.
    if (!IsPowerOfTwo(sectionAlignment) || sectionAlignment > MaxImageSize) {
        return NoLayout(error, "section alignment " + Hex(sectionAlignment) + " is not a power of two up to 64 MiB");
    }
    if (!IsPowerOfTwo(fileAlignment) || fileAlignment > MaxFileAlignment || fileAlignment > sectionAlignment) {
        return NoLayout(error, "file alignment " + Hex(fileAlignment) +
                                   " is not a power of two up to 64 KiB and the section alignment");
    }
    // Below 512 bytes the format only allows files laid out exactly like their image.
    if (fileAlignment < MinFileAlignment && fileAlignment != sectionAlignment) {
        return NoLayout(error, "file alignment " + Hex(fileAlignment) +
                                   " is below 512 bytes but differs from the section alignment");
    }
    // SizeOfImage becomes the length of the mapping, so this limit also bounds the memory that a
    // damaged header can ask for.
    if (headers.SizeOfImage == 0 || headers.SizeOfImage > MaxImageSize) {
        return NoLayout(error, "SizeOfImage " + Hex(headers.SizeOfImage) + " is zero or above 64 MiB");
    }
    if (headers.EntryPointRva >= headers.SizeOfImage) {
        return NoLayout(error, "entry point RVA " + Hex(headers.EntryPointRva) + " lies outside the image");
    }

    // The table begins where SizeOfOptionalHeader says the optional header ends, which may be some
    // way after its last directory.
    const uint64_t sectionTable = optional + optionalSize;
    if (!file.Has(sectionTable, uint64_t{sectionCount} * section_header::Size)) {
        return NoLayout(error, "truncated section table at " + Hex(sectionTable));
    }
    const uint64_t headersEnd = sectionTable + uint64_t{sectionCount} * section_header::Size;
    // This check and the two after it place the end of the headers at or after the end of the
    // section table, and within both the file and the image, so that SizeOfHeaders bytes exist on
    // either side of a copy.
    if (layout.SizeOfHeaders < headersEnd) {
        return NoLayout(error, "SizeOfHeaders " + Hex(layout.SizeOfHeaders) + " does not cover the section table");
    }
    if (layout.SizeOfHeaders > file.Size()) {
        return NoLayout(error, "truncated headers: SizeOfHeaders " + Hex(layout.SizeOfHeaders) +
                                   " runs past the end of the file");
    }
    if (layout.SizeOfHeaders > headers.SizeOfImage) {
        return NoLayout(error, "SizeOfHeaders " + Hex(layout.SizeOfHeaders) + " exceeds SizeOfImage " +
                                   Hex(headers.SizeOfImage));
    }

    for (uint32_t index = 0; index < directoryCount; ++index) {
        const uint64_t entry = optional + optional_header::DataDirectories + index * optional_header::DataDirectorySize;
        DataDirectory& found = layout.Directories[index];
        found.Rva = file.U32(entry);
        found.Size = file.U32(entry + 4);
        // The security directory's address is an offset in the file and not an RVA, so the image's
        // size says nothing about it. An empty directory has no range to check. Both are stored
        // all the same.
        if (index == directory::Security || found.Size == 0) {
            continue;
        }
        // Added in 64 bits: RVA 0xFFFFF000 with size 0x2000 makes 0x100001000 and is refused,
        // where a 32-bit sum would wrap to 0x1000 and pass. A directory may end exactly at the end
        // of the image.
        if (uint64_t{found.Rva} + found.Size > headers.SizeOfImage) {
            return NoLayout(error, std::string(DirectoryName(index)) + " directory (RVA " + Hex(found.Rva) + ", size " +
                                       Hex(found.Size) + ") lies outside the image");
        }
    }
    headers.HasRelocations = layout.Directories[directory::BaseRelocation].Size != 0;
    headers.HasTls = layout.Directories[directory::Tls].Size != 0;

    // The lowest RVA the next section may take. The headers count as the region before the first
    // section: with SizeOfHeaders 0x400 and alignment 0x1000, that section starts at 0x1000 or
    // later.
    uint64_t previousEnd = AlignUp(layout.SizeOfHeaders, sectionAlignment);
    std::string previousName = "the headers";
    for (uint32_t index = 0; index < sectionCount; ++index) {
        // The table was checked as a whole above, so each header is there to be found; the empty
        // view only fills the optional's other case.
        const ByteView header =
            file.Sub(sectionTable + uint64_t{index} * section_header::Size, section_header::Size).value_or(ByteView{});
        SectionLayout section;
        SectionInfo& info = section.Info;
        info.Name = SectionName(header);
        // Used in messages only; info.Name keeps the name as it was read.
        const std::string shown = info.Name.empty() ? "(unnamed)" : ModuleText(info.Name);
        info.VirtualSize = header.U32(section_header::VirtualSize);
        info.VirtualAddress = header.U32(section_header::VirtualAddress);
        info.RawSize = header.U32(section_header::SizeOfRawData);
        info.Characteristics = header.U32(section_header::Characteristics);
        section.RawOffset = header.U32(section_header::PointerToRawData);

        // A section without raw data takes nothing from the file, so its offset may be anything.
        if (info.RawSize != 0 && !file.Has(section.RawOffset, info.RawSize)) {
            return NoLayout(error, "section " + shown + " raw data (offset " + Hex(section.RawOffset) + ", size " +
                                       Hex(info.RawSize) + ") runs past the end of the file");
        }
        if (info.VirtualAddress % sectionAlignment != 0) {
            return NoLayout(error, "section " + shown + " address " + Hex(info.VirtualAddress) + " is not aligned to " +
                                       Hex(sectionAlignment));
        }
        // A virtual size of zero means that the raw size counts. Raw data is padded to the file
        // alignment and can be longer than the section, so the smaller size is copied: virtual
        // 0x1234 with raw 0x1400 gives CopySize 0x1234, and virtual 0x3000 with raw 0x200 gives
        // 0x200.
        const uint32_t mappedSize = info.VirtualSize != 0 ? info.VirtualSize : info.RawSize;
        section.CopySize = std::min(info.RawSize, mappedSize);
        if (uint64_t{info.VirtualAddress} + mappedSize > headers.SizeOfImage) {
            return NoLayout(error, "section " + shown + " (RVA " + Hex(info.VirtualAddress) + ", size " +
                                       Hex(mappedSize) + ") runs past SizeOfImage " + Hex(headers.SizeOfImage));
        }
        // Comparing with the previous end alone demands ascending addresses, and with those no two
        // sections can overlap. The end needs no rounding up, as the next address is itself a
        // multiple of the alignment: after a section from 0x1000 to 0x1234, the next aligned
        // address is 0x2000.
        if (info.VirtualAddress < previousEnd) {
            return NoLayout(error,
                            "section " + shown + " at RVA " + Hex(info.VirtualAddress) + " overlaps " + previousName);
        }
        previousEnd = uint64_t{info.VirtualAddress} + mappedSize;
        previousName = "section " + shown;
        // `info` refers into `section`, so neither may be read after this move.
        layout.Sections.push_back(std::move(section));
    }
    return layout;
}

} // namespace gaugehost::pe
