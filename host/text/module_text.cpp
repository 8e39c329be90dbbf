/*
 * Escapes byte by byte without decoding, so damaged UTF-8 still gives plain ASCII.
 */
#include "host/text/module_text.h"

namespace gaugehost {

void AppendEscapedByte(std::string& text, uint8_t byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    text += "\\x";
    // High half first: 0xC3 picks 'C', then '3'.
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
}

std::string EscapedModuleText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned, so that bytes from 0x80 up compare as large values even where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            AppendEscapedByte(text, byte);
        } else {
            text += c;
        }
    }
    return text;
}

std::string ModuleText(std::string_view bytes) { return '"' + EscapedModuleText(bytes) + '"'; }

} // namespace gaugehost
