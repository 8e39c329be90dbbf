// A text of gauge lines from elsewhere read for a paste into a window: the
// gauges it places, each checked as its add would be, and the lines that
// place none, each with why.
#pragma once

#include <string_view>

#include "host/report/workbench_documents.h"
#include "host/workbench/panel_edits.h"

namespace gaugehost {

PastedGaugesDocument PastedGauges(PanelEdits& edits, int window, std::string_view utf8);

} // namespace gaugehost
