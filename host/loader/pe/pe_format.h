// Byte offsets of the PE/COFF records the loader reads, written out from the
// published format so that the host depends on no Windows header.
#pragma once

#include <cstdint>

namespace gaugehost::pe {

namespace dos {
inline constexpr uint32_t Size = 64;
inline constexpr uint32_t Magic = 0x00;
// The 32-bit file offset of the PE signature, the last field of this header: 0x3C + 4 = 64.
inline constexpr uint32_t NewHeaderOffset = 0x3C;
// Values are little-endian: 'M' (0x4D) comes first in the file and so is the low byte.
inline constexpr uint16_t Signature = 0x5A4D; // "MZ"
} // namespace dos

inline constexpr uint32_t NtSignature = 0x00004550; // "PE\0\0"
inline constexpr uint32_t NtSignatureSize = 4;

namespace file_header {
inline constexpr uint32_t Size = 20;
inline constexpr uint32_t Machine = 0;
inline constexpr uint32_t NumberOfSections = 2;
inline constexpr uint32_t TimeDateStamp = 4;
// The section table starts this many bytes after the file header's end, not at a fixed offset.
inline constexpr uint32_t SizeOfOptionalHeader = 16;
inline constexpr uint32_t Characteristics = 18;
inline constexpr uint16_t MachineI386 = 0x014C;
// Without relocations an image runs only at its preferred ImageBase.
inline constexpr uint16_t RelocationsStripped = 0x0001;
} // namespace file_header

namespace optional_header {
// Marks the 32-bit layout. The 64-bit one widens ImageBase and shifts the data directories, so
// these offsets do not all hold for it.
inline constexpr uint16_t Pe32Magic = 0x010B;
inline constexpr uint32_t Magic = 0;
inline constexpr uint32_t AddressOfEntryPoint = 16;
inline constexpr uint32_t ImageBase = 28;
inline constexpr uint32_t SectionAlignment = 32;
inline constexpr uint32_t FileAlignment = 36;
inline constexpr uint32_t MajorOsVersion = 40;
inline constexpr uint32_t MinorOsVersion = 42;
inline constexpr uint32_t MajorSubsystemVersion = 48;
inline constexpr uint32_t MinorSubsystemVersion = 50;
inline constexpr uint32_t SizeOfImage = 56;
inline constexpr uint32_t SizeOfHeaders = 60;
inline constexpr uint32_t Subsystem = 68;
inline constexpr uint32_t DllCharacteristics = 70;
// How many directory entries are present. It may be below 16, and an index at or past it has no
// entry.
inline constexpr uint32_t NumberOfRvaAndSizes = 92;
// Entry i lies at 96 + i * 8, so base relocations (5) are at 136, and all 16 entries end at 224.
inline constexpr uint32_t DataDirectories = 96; // also the size of the fixed part
inline constexpr uint32_t DataDirectorySize = 8;
} // namespace optional_header

namespace directory {
inline constexpr uint32_t Count = 16;
inline constexpr uint32_t Export = 0;
inline constexpr uint32_t Import = 1;
inline constexpr uint32_t Resource = 2;
inline constexpr uint32_t Security = 4; // a file offset, not an RVA
inline constexpr uint32_t BaseRelocation = 5;
inline constexpr uint32_t Tls = 9;
} // namespace directory

namespace section_header {
inline constexpr uint32_t Size = 40;
inline constexpr uint32_t Name = 0;
// A name of the full eight characters has no terminating zero; shorter ones are padded with zeros.
inline constexpr uint32_t NameSize = 8;
inline constexpr uint32_t VirtualSize = 8;
inline constexpr uint32_t VirtualAddress = 12;
// May differ from VirtualSize: file alignment can make it larger, and zero-filled data makes it
// smaller.
inline constexpr uint32_t SizeOfRawData = 16;
inline constexpr uint32_t PointerToRawData = 20;
inline constexpr uint32_t Characteristics = 36;
} // namespace section_header

namespace relocation {
inline constexpr uint32_t BlockHeaderSize = 8;
inline constexpr uint32_t PageRva = 0;
// Counts the 8-byte header too, so a block of size 12 holds two 16-bit entries.
inline constexpr uint32_t BlockSize = 4;
inline constexpr uint16_t Absolute = 0;
// The type is an entry's top four bits and the offset in the page its low twelve: 0x3004 adjusts
// the 32-bit value at offset 4. Absolute entries only pad a block.
inline constexpr uint16_t HighLow = 3;
} // namespace relocation

namespace import_descriptor {
inline constexpr uint32_t Size = 20;
inline constexpr uint32_t LookupTable = 0; // "OriginalFirstThunk"
inline constexpr uint32_t Name = 12;
inline constexpr uint32_t AddressTable = 16; // "FirstThunk"
// Set in a lookup entry, it means import by the ordinal in the low 16 bits: 0x80000005 is ordinal
// 5. Clear, the entry is the RVA of a 2-byte hint with the name behind it.
inline constexpr uint32_t OrdinalFlag = 0x80000000;
inline constexpr uint32_t HintSize = 2;
} // namespace import_descriptor

namespace export_directory {
inline constexpr uint32_t Size = 40;
inline constexpr uint32_t NumberOfFunctions = 20;
inline constexpr uint32_t NumberOfNames = 24;
inline constexpr uint32_t AddressOfFunctions = 28;
inline constexpr uint32_t AddressOfNames = 32;
inline constexpr uint32_t AddressOfNameOrdinals = 36;
} // namespace export_directory

namespace resource_directory {
inline constexpr uint32_t HeaderSize = 16;
// Named entries come before the numeric ones, so the first id entry lies at 16 + named count * 8.
inline constexpr uint32_t NumberOfNamedEntries = 12;
inline constexpr uint32_t NumberOfIdEntries = 14;
inline constexpr uint32_t EntrySize = 8;
inline constexpr uint32_t EntryName = 0;
inline constexpr uint32_t EntryOffset = 4;
inline constexpr uint32_t NamedFlag = 0x80000000;
// Set, the other 31 bits lead to a further directory; clear, to a data entry. Both count from the
// start of the resource directory.
inline constexpr uint32_t SubdirectoryFlag = 0x80000000;
inline constexpr uint32_t DataEntrySize = 16;
// An RVA in the image, unlike the offsets in the directory entries.
inline constexpr uint32_t DataRva = 0;
inline constexpr uint32_t DataSize = 4;
} // namespace resource_directory

// Longest import, export or DLL name the loader accepts; real ones are far shorter.
inline constexpr uint32_t MaxNameLength = 4096;

} // namespace gaugehost::pe
