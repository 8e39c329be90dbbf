// A child process started for a command reads the command line it is handed
// again. The parser sits above the commands, in the program's main, which
// passes it down when it registers the command's job.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/commands/gaugehost_options.h"

namespace gaugehost {

using CommandLineParser = std::optional<GaugeHostOptions> (*)(std::span<const std::string> args, std::string& error);

} // namespace gaugehost
