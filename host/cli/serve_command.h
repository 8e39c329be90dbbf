// gaugehost serve: the workbench, the gauge live in a web page.
#pragma once

#include "host/cli/command_line.h"

namespace bench {

// Serves until Ctrl-C; the exit status.
int RunServe(const GaugeHostOptions& options);

} // namespace bench
