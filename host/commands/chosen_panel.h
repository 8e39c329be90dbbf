// Which panel.cfg window a command opens, shared by `panel` and `serve`.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "host/commands/gaugehost_options.h"
#include "host/panel_config/panel_config.h"

namespace gaugehost {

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

} // namespace gaugehost
