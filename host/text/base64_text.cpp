/*
 * Turns bytes into base64 text and back, moving three bytes and four digits through a 24-bit group
 * with the first byte highest. Both directions rest on one digit string: encoding indexes it, and
 * decoding uses its inverse, a table built from it at compile time.
 */
#include "host/text/base64_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace gaugehost {
namespace {

constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t NoDigit = -1;

// Indexed by the unsigned byte, so every possible character has an entry and those outside the
// alphabet hold NoDigit.
constexpr std::array<int8_t, 256> DigitValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(NoDigit);
    for (int digit = 0; digit < 64; ++digit)
        values[static_cast<unsigned char>(Digits[digit])] = static_cast<int8_t>(digit);
    return values;
}();

} // namespace

std::string Base64Text(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        // A group of n bytes gives n + 1 digits and then '=': the single byte 0x4D becomes
        // 0x4D0000, digits 19 and 16, so "TQ==".
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? Digits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return text;
}

std::optional<std::string> Base64Bytes(std::string_view text)
{
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded; an '=' elsewhere is looked up as a digit, finds
        // NoDigit and refuses the text.
        const std::size_t padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
        uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int8_t value = j < 4 - padding ? DigitValues[static_cast<unsigned char>(text[i + j])] : 0;
            if (value == NoDigit) return std::nullopt;
            group = group << 6 | static_cast<uint32_t>(value);
        }
        for (std::size_t j = 0; j < 3 - padding; ++j)
            bytes += static_cast<char>((group >> (16 - 8 * j)) & 0xFF);
    }
    return bytes;
}

} // namespace gaugehost
