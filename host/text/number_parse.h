// Numbers as users write them on a command line, in a model table or in the
// workbench's page: whole-string conversions, so "12x" or "" is an error,
// not 12 or 0.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gaugehost {

// Decimal, or in `base`; no sign "+", no leading space, no "0x"; null when
// the value does not fit T.
template <std::integral T = long long>
std::optional<T> ParseWholeInteger(std::string_view text, int base = 10)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
    return value;
}
// Any double strtod reads, "nan" and "inf" too.
std::optional<double> ParseNumber(const std::string& text);
// A simulator variable or key event id: decimal, or hex with 0x; never octal,
// so "010" is ten.
std::optional<uint32_t> ParseId(const std::string& text);

} // namespace gaugehost
