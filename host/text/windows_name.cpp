#include "host/text/windows_name.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace gaugehost {
namespace {

// The next character of `text` from `at`, moving `at` past it; a byte that
// does not begin a well-formed UTF-8 character stands for itself, above
// every code point, so that it equals only the same byte.
uint32_t NextCharacter(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length > 1 && text.size() - at >= length) {
        uint32_t code = lead & (0x7Fu >> length);
        bool formed = true;
        for (std::size_t i = 1; i < length && formed; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            formed = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3Fu);
        }
        constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (formed && code >= least[length]) {
            at += length;
            return code;
        }
    }
    ++at;
    return lead < 0x80 ? lead : 0x110000u + lead;
}

// The capital Windows' case table gives a character, for the alphabets a
// folder's name is written in (Latin, Greek, Cyrillic, Armenian and the
// full-width Latin of East Asian text); others have no case.
uint32_t Capital(uint32_t c)
{
    const bool odd = (c & 1) != 0;
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0xB5) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~1u;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !odd) return c - 1;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3C2) return 0x3A3;
    if ((c >= 0x3B1 && c <= 0x3CB)) return c - 0x20;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) return c & ~1u;
    if (c >= 0x4C1 && c <= 0x4CE && !odd) return c - 1;
    if (c >= 0x561 && c <= 0x586) return c - 0x30;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

} // namespace

bool SameWindowsName(std::string_view a, std::string_view b)
{
    std::size_t atA = 0, atB = 0;
    while (atA < a.size() && atB < b.size()) {
        if (Capital(NextCharacter(a, atA)) != Capital(NextCharacter(b, atB))) return false;
    }
    return atA == a.size() && atB == b.size();
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

} // namespace gaugehost
