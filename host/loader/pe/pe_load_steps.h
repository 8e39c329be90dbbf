// The loader's steps, each in its own file; PeImage::Load runs them in order.
// Every step reports failure through `error` and leaves it untouched otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/loader/pe/pe_format.h"
#include "host/loader/pe/pe_image.h"
#include "host/resources/byte_view.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"

namespace gaugehost::pe {

struct DataDirectory {
    uint32_t Rva = 0;
    uint32_t Size = 0;
};

struct SectionLayout {
    SectionInfo Info;
    uint32_t RawOffset = 0;
    uint32_t CopySize = 0; // bytes taken from the file; the rest of the section is zero
};

struct ImageLayout {
    PeHeaders Headers;
    uint32_t SizeOfHeaders = 0;
    std::array<DataDirectory, directory::Count> Directories{};
    std::vector<SectionLayout> Sections;
};

struct ExportEntry {
    std::string Name;
    uint32_t Rva = 0;
};

struct ResourceData {
    uint32_t Rva = 0;
    uint32_t Size = 0;
};

// type -> id -> data of the first language
using ResourceTable = std::map<uint32_t, std::map<uint32_t, ResourceData>>;

// The most the loader will map; a gauge is a few pages.
inline constexpr uint32_t MaxImageSize = 64u << 20;

std::optional<ImageLayout> ReadLayout(ByteView file, std::string& error);
// Copies the headers and every section's bytes from the file into `image`,
// SizeOfImage zeroed bytes; ReadLayout has checked every range copied.
void CopySections(const ImageLayout& layout, std::span<const uint8_t> file, std::span<uint8_t> image);
bool ApplyRelocations(std::span<uint8_t> image, DataDirectory relocations, uint32_t delta, std::string& error);
bool BindImports(std::span<uint8_t> image, DataDirectory imports, std::span<const StandIn> standIns,
                 std::vector<ImportName>& bound, std::string& error);
// The stand-in for DLL!NAME, or null.
const StandIn* FindStandIn(std::span<const StandIn> standIns, std::string_view dll, std::string_view name);
// Every import, bound or not, without touching the import address table.
bool ListImports(std::span<uint8_t> image, DataDirectory imports, std::vector<ImportName>& listed, std::string& error);
bool ReadExports(ByteView image, DataDirectory exports, std::vector<ExportEntry>& entries, std::string& error);
bool ReadResources(ByteView image, DataDirectory resources, ResourceTable& table, std::string& error);

inline bool Fail(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

} // namespace gaugehost::pe
