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

} // namespace bench::pe
