// gaugehost serve: the workbench, the gauge live in a web page.
#pragma once

#include <span>
#include <string>

#include "host/commands/command_line_parser.h"
#include "host/commands/gaugehost_options.h"

namespace gaugehost {

// Makes serve's child job known; before RunChildJobIfAsked, as every job.
void RegisterServeJob(CommandLineParser parse);

// Serves until Ctrl-C; the exit status. `args` is the command line, which
// the module's process gets again.
int RunServe(const GaugeHostOptions& options, std::span<const std::string> args);

} // namespace gaugehost
