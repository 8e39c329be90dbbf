// A gaugeNN line's bytes as written, taken apart only as far as an edit
// needs: the numbers change, and the key, the blanks, the name, the
// parameter and the comment stay as they were. Bytes, not text: the
// delimiters are ASCII, which neither the code page nor UTF-8 uses inside
// another character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gaugehost {

// `line`, without its line end, a gauge line the reader took, with X, Y,
// the size and the parameter given: a size field the line lacks follows its
// last field, spaced as its first ',' is; one the size lacks is taken out.
// A null `parameter` keeps the line's own, an empty one takes it out. Null
// for a parameter with a size without both W and H, which stand before it.
std::optional<std::string> MovedGaugeLine(std::string_view line, int x, int y, std::optional<int> width,
                                          std::optional<int> height, std::optional<std::string_view> parameter);

// `line` with its key, the text before '=', replaced by `key`; the blanks
// around it and everything after it as they were.
std::string RekeyedGaugeLine(std::string_view line, std::string_view key);

// A new gauge line in the style of `pattern`, a gauge line of the same
// window: its indent, its key's spelling and digit count, its blanks around
// '=' and after ','. `fields` follow the name: X, Y, and any of W, H and the
// parameter, each as it is to be written. Without a pattern,
// "gaugeNN=NAME, X, Y".
std::string NewGaugeLine(std::string_view pattern, int number, std::string_view name,
                         const std::vector<std::string>& fields);

} // namespace gaugehost
