// The gaugehost command line, a subcommand per job:
//   gaugehost [run] FILE.gau [--sim | --model TABLE] [--gauge NAME] [--set ID=VALUE ...]
//             [--update N] [--click X,Y ...] [--png OUT.png] [--boxes] [--log] [--state | --json]
//             [--timeout SECONDS]
//   gaugehost check FILE.gau [--only NAME] [--timeout SECONDS]   (also: --check FILE.gau)
//   gaugehost serve FILE.gau [--gauge NAME] | PANEL.CFG [--window N] [--gauges DIR]
//             [--port N] [--model TABLE] [--set ID=VALUE ...] [--timeout SECONDS]
//   gaugehost panel PANEL.CFG [--window N] [--gauges DIR] [the steps of run] [--png OUT.png]
//             [--timeout SECONDS]
//   gaugehost --list-checks | --print-model
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/commands/gaugehost_options.h"

namespace bench {

// The arguments after the program name; null with `error` saying what is
// wrong with them.
std::optional<GaugeHostOptions> ParseCommandLine(std::span<const std::string> args, std::string& error);

// One line per subcommand, for the message after a bad argument.
std::string UsageLine();

} // namespace bench
