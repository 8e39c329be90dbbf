// Numbers as users write them on a command line, in a model table or in the
// workbench's page: whole-string conversions, so "12x" or "" is an error,
// not 12 or 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bench {

// Decimal, or in `base`; no sign "+", no leading space.
std::optional<long long> ParseWholeInteger(const std::string& text, int base = 10);
// Any double strtod reads, "nan" and "inf" too.
std::optional<double> ParseNumber(const std::string& text);
// A simulator variable or key event id: decimal, or hex with 0x; never octal,
// so "010" is ten.
std::optional<uint32_t> ParseId(const std::string& text);

} // namespace bench
