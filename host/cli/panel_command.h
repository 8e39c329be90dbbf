// `gaugehost panel PANEL.CFG`: one window of an aircraft's panel, every gauge
// in place, driven through the usual steps and drawn; what is skipped or not
// shown is said on stderr and never stops the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"

namespace bench {

struct PanelOptions {
    std::string PanelPath;
    std::optional<int> Window; // NN of [WindowNN]; none: the first visible window
    std::string GaugesFolder;  // empty: <panel folder>/../../../Gauges
    std::vector<VariableSetting> Settings;
    uint32_t Updates = 1;
    std::vector<ClickPoint> Clicks; // in window pixels
    std::string PngPath;
    bool MouseBoxes = false;
    bool State = false;
    bool Json = false;
};

// The exit status: 0 done (gauges that cannot be shown included), 1 the
// panel.cfg, its window or the picture could not be had.
int RunPanel(const PanelOptions& options, std::ostream& out, std::ostream& err);

} // namespace bench
