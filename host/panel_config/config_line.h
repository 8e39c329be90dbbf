// The line forms the simulator's configuration files share (panel.cfg,
// aircraft.cfg): KEY=VALUE under [SECTION], blanks around either, and a
// comment from "//" or ";" to the end of the line.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "host/text/number_parse.h"

namespace gaugehost {

inline std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Both comment forms end a line wherever they start.
inline std::string_view WithoutComment(std::string_view line)
{
    return line.substr(0, std::min(line.find("//"), line.find(';')));
}

// The NN of "windowNN", "gaugeNN" or "fltsim.NN" (`prefix` the lower-case
// part before it); null for any other name.
inline std::optional<int> Numbered(std::string_view lowerName, std::string_view prefix)
{
    if (!lowerName.starts_with(prefix) || lowerName.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = lowerName.substr(prefix.size());
    if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return ParseWholeInteger<int>(digits);
}

} // namespace gaugehost
