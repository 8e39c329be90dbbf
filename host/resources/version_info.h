// The version resource as Windows' version API would report it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

struct VersionInfo {
    uint32_t FileVersionMs = 0, FileVersionLs = 0;
    uint32_t ProductVersionMs = 0, ProductVersionLs = 0;
    uint32_t FileOs = 0, FileType = 0;
    // "040904B0" -> { "ProductName" -> "selvane", ... }; UTF-16 text as UTF-8.
    std::map<std::string, std::map<std::string, std::string>> Strings;
    // (language, code page) pairs of VarFileInfo\Translation.
    std::vector<std::pair<uint16_t, uint16_t>> Translations;
};

std::optional<VersionInfo> ParseVersionInfo(std::span<const uint8_t> resource, std::string& error);

// The version a user is shown: the first string table's FileVersion, else the
// fixed part's file version as "a.b.c.d".
std::string FileVersionText(const VersionInfo& info);

} // namespace gaugehost
