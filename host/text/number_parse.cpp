/*
 * Converts whole strings, refusing any leftover characters.
 */
#include "host/text/number_parse.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace gaugehost {

std::optional<double> ParseNumber(const std::string& text)
{
    // strtod would skip leading space itself, so it is refused beforehand.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseId(const std::string& text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::optional<long long> id = hex ? ParseWholeInteger(text.substr(2), 16) : ParseWholeInteger(text, 10);
    // Parsing into the wider long long lets negative ids and those above 4294967295 be refused
    // before narrowing.
    if (!id || *id < 0 || *id > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(*id);
}

} // namespace gaugehost
