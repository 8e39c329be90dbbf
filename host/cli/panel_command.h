// `gaugehost panel PANEL.CFG`: one window of an aircraft's panel, every gauge
// in place, driven through the usual steps and drawn; what is skipped or not
// shown is said on stderr and never stops the rest.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/cli/command_line.h"
#include "host/panel_window/panel_window_host.h"

namespace bench {

// What `panel` and `serve PANEL.CFG` open: the panel.cfg, the window to show
// first (--window, else the first visible one) and the Gauges folder.
struct ChosenPanel {
    PanelConfig Config;
    int Window = 0;
    std::string GaugesFolder;
};

// Null with `error` when the panel.cfg or its window cannot be had; the lines
// it skipped are said on `err`.
std::optional<ChosenPanel> ChoosePanel(const GaugeHostOptions& options, std::ostream& err, std::string& error);

// The exit status: 0 done (gauges that cannot be shown included), 1 the
// panel.cfg, its window or the picture could not be had. The boxed gauges are
// not run at all.
int RunPanel(const GaugeHostOptions& options, const BoxedGauges& boxed, std::ostream& out, std::ostream& err);

} // namespace bench
