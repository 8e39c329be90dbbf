// A panel.cfg's bytes as text. The files of the era are in the Windows ANSI
// code page (1252 on the machines panels are made on); a newer editor may
// save UTF-8 behind a byte-order mark. Either way the reader works on UTF-8,
// and everything it quotes from the file can be printed as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gaugehost {

// UTF-8 from Windows-1252, or from UTF-8 (a malformed sequence as U+FFFD)
// where the bytes start with the UTF-8 byte-order mark, which is dropped.
// Control characters (C0, DEL and C1) become \xNN as module texts show them,
// but for line ends, and tabs, which read as blanks.
std::string PanelTextAsUtf8(std::string_view bytes);

enum class PanelEncoding { Windows1252, Utf8 };

// UTF-8 where the bytes start with its byte-order mark, else the code page.
PanelEncoding PanelEncodingOf(std::string_view bytes);

// UTF-8 text as bytes of a file in `encoding`; null where the text is not
// well-formed UTF-8 or holds a character the code page has no byte for.
std::optional<std::string> PanelBytesFromUtf8(std::string_view utf8, PanelEncoding encoding);

} // namespace gaugehost
