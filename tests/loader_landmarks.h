// Where the loader's inputs sit in a module file, found with a few direct
// reads so that the damage tests can aim at them without trusting the loader.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gaugehost::pe_test {

inline uint32_t Get16(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return at + 2 <= bytes.size() ? static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8) : 0;
}

inline uint32_t Get32(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

inline void Put16(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    bytes.at(at) = static_cast<uint8_t>(value);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

inline void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline constexpr uint32_t ExportDirectory = 0;
inline constexpr uint32_t ImportDirectory = 1;
inline constexpr uint32_t ResourceDirectory = 2;
inline constexpr uint32_t RelocationDirectory = 5;

// Offsets of the headers and tables of an undamaged module file.
struct PeLandmarks {
    std::size_t NtHeader = 0;       // "PE\0\0"
    std::size_t FileHeader = 0;     // machine, section count, ...
    std::size_t OptionalHeader = 0; // magic, ..., data directories at +96
    std::size_t SectionTable = 0;
    uint32_t SectionCount = 0;

    explicit PeLandmarks(const std::vector<uint8_t>& file)
        : NtHeader(Get32(file, 0x3C)), FileHeader(NtHeader + 4), OptionalHeader(FileHeader + 20),
          SectionTable(OptionalHeader + Get16(file, FileHeader + 16)), SectionCount(Get16(file, FileHeader + 2))
    {
    }

    std::size_t Section(uint32_t index) const { return SectionTable + 40 * index; }
    std::size_t DirectoryEntry(uint32_t index) const { return OptionalHeader + 96 + 8 * index; }

    // The file offset holding the image byte at `rva`, if any section holds it.
    std::optional<std::size_t> FileOffset(const std::vector<uint8_t>& file, uint32_t rva) const
    {
        for (uint32_t index = 0; index < SectionCount; ++index) {
            const uint32_t start = Get32(file, Section(index) + 12);
            const uint32_t rawSize = Get32(file, Section(index) + 16);
            if (rva >= start && rva - start < rawSize) return Get32(file, Section(index) + 20) + (rva - start);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> DirectoryOffset(const std::vector<uint8_t>& file, uint32_t index) const
    {
        return FileOffset(file, Get32(file, DirectoryEntry(index)));
    }
};

} // namespace gaugehost::pe_test
