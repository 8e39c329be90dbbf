// `gaugehost [run] FILE.gau` and `gaugehost panel PANEL.CFG`: the module's
// steps, each in a child process that a crash or hang takes down instead of
// gaugehost.
#pragma once

#include "host/commands/gaugehost_options.h"
#include "host/isolation/child_process.h"

namespace gaugehost {

// The job RunGaugesInChild runs, for main's list of them.
ChildJob RunChildJob();

// Runs the gauge, or the panel's window, as `options` say; the exit status.
int RunGaugesInChild(const GaugeHostOptions& options);

} // namespace gaugehost
