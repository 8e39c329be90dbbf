// gaugehost check on a panel: the panel's named checks over a panel.cfg, a
// Panel folder, or an aircraft with every variant's panel (or --variant's),
// one line a finding, then "N passed, M failed, K warned"; or, with --json,
// one document of checks and findings.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/commands/gaugehost_options.h"

namespace gaugehost {

// 0 with no failure, 1 with any (or a panel.cfg that cannot be read), 2 for
// a path that is no panel.
int RunPanelChecks(const GaugeHostOptions& options, std::ostream& out, std::ostream& err);

// The module files the panels of `options` place, each once, for the
// hand-over to Wine.
std::vector<std::string> CheckedPanelModules(const GaugeHostOptions& options);

} // namespace gaugehost
