// `gaugehost [run] FILE.gau` and `gaugehost panel PANEL.CFG`: the module's
// steps, each in a child process that a crash or hang takes down instead of
// gaugehost.
#pragma once

#include <span>
#include <string>

#include "host/commands/command_line_parser.h"
#include "host/commands/gaugehost_options.h"

namespace gaugehost {

// Makes the run's child job known; before RunChildJobIfAsked, as every job.
void RegisterRunJob(CommandLineParser parse);

// Runs the gauge, or the panel's window, as `options` say; the exit status.
// `args` is the command line, which the child gets again.
int RunGaugesInChild(const GaugeHostOptions& options, std::span<const std::string> args);

} // namespace gaugehost
