// Gauge lines that come from elsewhere than the panel.cfg (a text editor,
// another panel, the clipboard), each read as the panel.cfg reader reads a
// gaugeNN line of a window, so that a paste takes exactly what a file would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel_config/panel_config.h"

namespace gaugehost {

// One line of the text: the gauge it places, or why it places none.
struct PastedLine {
    int Line = 0;     // from 1
    std::string Text; // as given, without its line end
    std::optional<GaugePlacement> Gauge;
    std::string Problem; // where Gauge is null
};

// Every line of `utf8` but blank and comment lines, in order; CRLF, CR and LF all end a line.
std::vector<PastedLine> ReadPastedGaugeLines(std::string_view utf8);

} // namespace gaugehost
