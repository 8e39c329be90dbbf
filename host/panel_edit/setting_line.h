// A KEY=VALUE line's bytes as written, changed only in its value: the
// key's spelling, the blanks around '=' and a comment after the value stay.
// For a window's settings (file=, size_mm=, ...) and the entries of
// [Window Titles].
#pragma once

#include <string>
#include <string_view>

namespace gaugehost {

// `line`, without its line end, with the value between '=' and the comment
// (or the end) replaced by `value`; the blanks before a comment stay.
std::string SettingLineWithValue(std::string_view line, std::string_view value);

// A new line in the style of `pattern`, a KEY=VALUE line of the same
// section: its indent and its blanks around '='. Without a pattern,
// "KEY=VALUE".
std::string NewSettingLine(std::string_view pattern, std::string_view key, std::string_view value);

} // namespace gaugehost
