// `gaugehost panel PANEL.CFG`: one window of an aircraft's panel, every gauge
// in place, driven through the usual steps and drawn; what is skipped or not
// shown is said on stderr and never stops the rest.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/commands/gaugehost_options.h"
#include "host/panel_window/panel_window_host.h"

namespace gaugehost {

// The exit status: 0 done (gauges that cannot be shown included), 1 the
// panel.cfg, its window or the picture could not be had. The boxed gauges are
// not run at all.
int RunPanel(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err);

} // namespace gaugehost
