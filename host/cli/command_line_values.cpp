/*
 * Turns the text of option values into numbers, settings and clicks, giving null as soon as one
 * part is malformed or out of range. The caller words the message, except in AddTextOption, whose
 * check words its own.
 */
#include "host/cli/command_line_values.h"

#include <limits>

#include "host/cli/command_line_terms.h"
#include "host/text/number_parse.h"

namespace gaugehost {

std::optional<long long> ParseWholeInRange(const std::string& text, long long low, long long high)
{
    const std::optional<long long> n = ParseWholeInteger(text, 10);
    return n && *n >= low && *n <= high ? n : std::nullopt;
}

std::optional<double> ParsePositiveNumber(const std::string& text, double high)
{
    const std::optional<double> n = ParseNumber(text);
    // Both comparisons are false for a NaN, so it is refused without a test of its own.
    return n && *n > 0 && *n <= high ? n : std::nullopt;
}

std::optional<VariableSetting> ParseSetting(const std::string& text)
{
    // Splits at the first '=', so "0x76=0.5" gives id 118 and value 0.5; a second '=' would land
    // in the number.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::optional<uint32_t> id = ParseId(text.substr(0, equals));
    const std::optional<double> value = ParseNumber(text.substr(equals + 1));
    if (!id || !value) return std::nullopt;
    return VariableSetting{*id, *value};
}

std::optional<ClickPoint> ParseClick(const std::string& text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // The same limit on both sides of zero makes the casts below lossless and lets any accepted
    // coordinate be negated without overflow.
    constexpr long long limit = std::numeric_limits<int>::max();
    const std::optional<long long> x = ParseWholeInRange(text.substr(0, comma), -limit, limit);
    const std::optional<long long> y = ParseWholeInRange(text.substr(comma + 1), -limit, limit);
    if (!x || !y) return std::nullopt;
    return ClickPoint{static_cast<int>(*x), static_cast<int>(*y)};
}

CLI::Option* AddTextOption(CLI::App& command, const std::string& name, std::string& value, const std::string& type,
                           const std::string& what, const std::string& description)
{
    // `what` is captured by copy because the check runs during parsing, after this function has
    // returned. An empty string means accepted. A file whose name starts with a dash can still be
    // given as "./-x".
    const auto plain = [what](std::string& text) {
        if (text.empty()) return "needs a non-empty " + what;
        return IsOption(text) ? "needs " + what + ", not the option " + text : std::string();
    };
    // The option keeps a reference to `value`, which must outlive the parsing.
    return command.add_option(name, value, description)->type_name(type)->check(CLI::Validator(plain, "", ""));
}

} // namespace gaugehost
