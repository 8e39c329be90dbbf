// The values of gaugehost's options: each read whole ("12x" is no number),
// once, where the parser checks it.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "host/cli/command_line.h"

namespace gaugehost {

// Decimal only, so that "010" is ten.
std::optional<long long> ParseWholeInRange(const std::string& text, long long low, long long high);
// A number above 0, up to `high`; not "nan".
std::optional<double> ParsePositiveNumber(const std::string& text, double high);
// ID=VALUE: a variable id (decimal or 0x hex), and any number.
std::optional<VariableSetting> ParseSetting(const std::string& text);
// X,Y: whole numbers that fit an int, either side of zero.
std::optional<ClickPoint> ParseClick(const std::string& text);

// An option whose every value `parse` reads and hands to `store`; one it
// refuses is refused with the form it should have had.
template <typename Parse, typename Store>
CLI::Option* AddParsedOption(CLI::App& command, const std::string& name, const std::string& type,
                             const std::string& form, Parse parse, Store store)
{
    return command.add_option(name)->type_name(type)->each([form, parse, store](const std::string& text) {
        const auto value = parse(text);
        if (!value) throw CLI::ValidationError("needs " + form + ", not \"" + text + "\"");
        store(*value);
    });
}

// An option that names a file, a folder or a gauge (`what`): never empty, and
// never the next option, which the parser would hand it (`--gauge --log`).
CLI::Option* AddTextOption(CLI::App& command, const std::string& name, std::string& value, const std::string& type,
                           const std::string& what, const std::string& description);

} // namespace gaugehost
