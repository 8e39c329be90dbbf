// Formatting shared by the loader's error messages.
#include <cstdio>

#include "host/loader/pe/pe_load_steps.h"

namespace bench::pe {

std::string Hex(uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string Printable(std::string_view text)
{
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown.push_back(byte >= 0x20 && byte < 0x7F ? c : '?');
    }
    return shown;
}

} // namespace bench::pe
