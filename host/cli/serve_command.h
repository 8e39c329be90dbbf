// gaugehost serve: the workbench, the gauge live in a web page.
#pragma once

#include <span>
#include <string>

#include "host/cli/command_line.h"

namespace bench {

// Makes serve's child job known; before RunChildJobIfAsked, as every job.
void RegisterServeJob();

// Serves until Ctrl-C; the exit status. `args` is the command line, which
// the module's process gets again.
int RunServe(const GaugeHostOptions& options, std::span<const std::string> args);

} // namespace bench
