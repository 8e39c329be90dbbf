// Names as Windows compares them: file, module, font and gauge names match
// whatever their case.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace gaugehost {

inline char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

inline bool SameWindowsName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

inline std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

} // namespace gaugehost
