// gaugehost serve: the workbench, the gauge live in a web page.
#pragma once

#include "host/commands/gaugehost_options.h"
#include "host/isolation/child_process.h"

namespace gaugehost {

// The job RunServe runs, for main's list of them.
ChildJob ServeChildJob();

// Serves until Ctrl-C; the exit status.
int RunServe(const GaugeHostOptions& options);

} // namespace gaugehost
