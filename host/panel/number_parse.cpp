/*
 * Converts a whole string with strtoll or strtod and yields nullopt if anything is left unread;
 * ids go through the integer parser and then a range check.
 */
#include "host/panel/number_parse.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace bench {

std::optional<long long> ParseWholeInteger(const std::string& text, int base)
{
    // strtoll skips leading space and takes a plus sign, so both are refused first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, base);
    // An overflowing value comes back clamped, with only errno to tell.
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(const std::string& text)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseId(const std::string& text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // "0x1F" is read as "1F" in base 16, giving 31.
    const std::optional<long long> id = hex ? ParseWholeInteger(text.substr(2), 16) : ParseWholeInteger(text, 10);
    if (!id || *id < 0 || *id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(*id);
}

} // namespace bench
