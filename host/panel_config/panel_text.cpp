/*
 * Converts a panel.cfg's bytes to printable UTF-8 for reading, and UTF-8 back to file bytes for
 * writing. PanelEncodingOf picks the encoding by the byte-order mark alone. Both directions decode
 * UTF-8 through NextUtf8 and share the Windows-1252 table, searched backwards when writing.
 * Reading replaces what is malformed; writing refuses it.
 */
#include "host/panel_config/panel_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "host/resources/utf16_text.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr uint32_t Replacement = 0xFFFD;

// 0x80 to 0x9F; the five bytes the code page leaves undefined map to the C1
// code of the same number, as MultiByteToWideChar maps them.
constexpr std::array<uint16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F the code page agrees with Unicode, so the byte is the code point.
uint32_t FromWindows1252(uint8_t byte) { return byte >= 0x80 && byte <= 0x9F ? Windows1252High[byte - 0x80u] : byte; }

// The code point at `at`, and how many bytes it took; a byte that starts no
// well-formed sequence is one U+FFFD.
uint32_t NextUtf8(std::string_view bytes, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(at);
    int length = 0;
    uint32_t code = 0, least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        ++at;
        return Replacement;
    }
    if (bytes.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        // A failed sequence gives up only its first byte, so the rest is read again: E2 41 becomes
        // U+FFFD and then 'A', and a line end after a broken sequence is not swallowed.
        const uint8_t next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return Replacement;
        }
        code = code << 6 | (next & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and codes past the last one: E0 80 80 decodes to 0, below
    // the 0x800 that three bytes must reach, and F4 90 80 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return Replacement;
    }
    at += static_cast<std::size_t>(length);
    return code;
}

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

} // namespace

PanelEncoding PanelEncodingOf(std::string_view bytes)
{
    return bytes.starts_with(Utf8Mark) ? PanelEncoding::Utf8 : PanelEncoding::Windows1252;
}

std::optional<std::string> PanelBytesFromUtf8(std::string_view utf8, PanelEncoding encoding)
{
    // The byte-order mark is not added here; the result is the text's own bytes.
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const uint32_t code = NextUtf8(utf8, at);
        // A U+FFFD written out is one; a malformed sequence read as one is not.
        if (code == Replacement && utf8.substr(start, at - start) != "\xEF\xBF\xBD") return std::nullopt;
        if (encoding == PanelEncoding::Utf8) {
            bytes += utf8.substr(start, at - start);
        } else if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes += static_cast<char>(code);
        } else if (const auto high = std::ranges::find(Windows1252High, code); high != Windows1252High.end()) {
            // The place in the table gives the byte: U+20AC is at index 0, so it becomes 0x80, and
            // U+2122 at index 25 becomes 0x99.
            bytes += static_cast<char>(0x80 + (high - Windows1252High.begin()));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::string PanelTextAsUtf8(std::string_view bytes)
{
    const bool utf8 = PanelEncodingOf(bytes) == PanelEncoding::Utf8;
    if (utf8) bytes.remove_prefix(Utf8Mark.size());
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        // Looked up before `at` moves on. A '\r' is kept only in front of a '\n'; one standing
        // alone is escaped as a control character.
        const bool lineEnd = bytes.substr(at).starts_with("\r\n");
        const uint32_t code = utf8 ? NextUtf8(bytes, at) : FromWindows1252(static_cast<uint8_t>(bytes[at++]));
        if (code == '\t') {
            text += ' ';
        } else if (code == '\n' || (code == '\r' && lineEnd)) {
            text += static_cast<char>(code);
        } else if (IsControl(code)) {
            // IsControl accepts nothing above 0x9F, so the cast to a byte loses nothing.
            AppendEscapedByte(text, static_cast<uint8_t>(code));
        } else {
            AppendUtf8(text, code);
        }
    }
    return text;
}

} // namespace gaugehost
