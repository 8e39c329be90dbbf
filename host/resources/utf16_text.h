// Windows keeps resource text in UTF-16; the host compares UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gaugehost {

// Appends one code point, encoded.
void AppendUtf8(std::string& text, uint32_t code);

// Unpaired surrogates become U+FFFD rather than failing the conversion.
std::string Utf16ToUtf8(std::span<const uint16_t> units);

} // namespace gaugehost
