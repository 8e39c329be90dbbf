/*
 * Walks a string of arbitrary bytes and builds a printable copy, with one helper writing what is
 * not shown as two hex digits. The escaping for module text judges each byte alone; the one for
 * file text first asks a UTF-8 check how many bytes form a character, and copies them as a block.
 */
#include "host/text/module_text.h"

namespace gaugehost {

void AppendEscapedByte(std::string& text, uint8_t byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    text += "\\x";
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
}

std::string EscapedModuleText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, or a name holding the four characters \x41 would look the
        // same as an escaped byte.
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

namespace {

// The length of the well-formed UTF-8 sequence of two bytes or more that
// starts `bytes`, or 0: no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    // 0xC0 and 0xC1 could begin only overlong forms, and leads above 0xF4 only code points past
    // the last.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((at(i) & 0xC0) != 0x80) return 0;
    const unsigned char second = at(1);
    // The second byte settles what these leads leave open: E0 80 80 would be an overlong zero, ED
    // A0 80 the surrogate U+D800, F4 90 80 80 the value 0x110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string ShownFileText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            text += bytes[at++];
        } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(bytes.substr(at)) : 0) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            // Just one byte is given up, so reading resumes at the next: C3 41 becomes \xC3 and
            // then A.
            AppendEscapedByte(text, byte);
            ++at;
        }
    }
    return text;
}

} // namespace gaugehost
