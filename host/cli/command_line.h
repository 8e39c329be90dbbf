// The gaugehost command line, a command per job: run (the default), check,
// serve and panel, and the program's own --list-checks and --print-model.
// UsageLine() and --help show each one's synopsis, made from its options.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/commands/gaugehost_options.h"

namespace gaugehost {

// The arguments after the program name; null with `error` saying what is
// wrong with them.
std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error);

// The synopsis of every command, a line each, for the message after a bad
// argument.
std::string UsageLine();

} // namespace gaugehost
