/*
 * Formats through snprintf, where `digits` is a minimum width, so longer values stay whole.
 */
#include "host/text/hex_text.h"

#include <cstdio>

namespace gaugehost {

std::string Hex(uint64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

} // namespace gaugehost
