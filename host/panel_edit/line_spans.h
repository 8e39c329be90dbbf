// Parts of a panel.cfg line's bytes, found as the reader finds them: the
// delimiters are ASCII, so the bytes of either encoding split alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace gaugehost {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where a part of the line starts and ends, blanks around it left out.
struct Span {
    std::size_t Start = 0;
    std::size_t End = 0;
};

inline Span Trimmed(std::string_view line, std::size_t start, std::size_t end)
{
    while (start < end && IsBlank(line[start]))
        ++start;
    while (end > start && IsBlank(line[end - 1]))
        --end;
    return {start, end};
}

inline std::string_view Between(std::string_view line, std::size_t start, std::size_t end)
{
    return line.substr(start, end - start);
}

// Where the line's comment starts, or its end.
inline std::size_t ValueEnd(std::string_view line) { return std::min({line.find("//"), line.find(';'), line.size()}); }

} // namespace gaugehost
