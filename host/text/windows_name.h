// Names as Windows compares them: file, module, font and gauge names match
// whatever their case, in any script that has one ("Самолёт" is
// "САМОЛЁТ", "Jürgen" is "JÜRGEN"), as the file system's table of capitals
// maps each character to one other. Names are UTF-8; a byte that is no part
// of a UTF-8 character matches only itself.
#pragma once

#include <string>
#include <string_view>

namespace gaugehost {

bool SameWindowsName(std::string_view a, std::string_view b);

// For sorting names shown together: ASCII letters in lower case.
std::string LowerCase(std::string_view text);

} // namespace gaugehost
