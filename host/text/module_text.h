// Text that comes from a module (a gauge name, an import's name, a display's
// text, a format string) is whatever bytes the file holds. Printed raw, a
// damaged name can put invalid UTF-8 or terminal control codes into the
// output; every such string is shown through these instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gaugehost {

// "\xNN": how a byte that cannot be shown is written.
void AppendEscapedByte(std::string& text, uint8_t byte);

// Printable ASCII as itself, a quote or backslash behind a backslash, any
// other byte as \xNN: plain ASCII, and the bytes can be read back from it.
std::string EscapedModuleText(std::string_view bytes);

// The same in quotes, as a report shows it: "TAVO_TORVIK", "TA\xC3O".
std::string ModuleText(std::string_view bytes);

// A file's name or other text that is meant as UTF-8 (a path, a panel.cfg's
// text): well-formed UTF-8 as itself, so that a folder named in any language
// reads as it is, and a control or malformed byte as \xNN, so that no message
// carries a raw byte.
std::string ShownFileText(std::string_view bytes);

} // namespace gaugehost
