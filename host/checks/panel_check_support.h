// What the panel's checks share: a finding made in one place, so that every
// one names its file and window alike.
#pragma once

#include <string>

#include "host/checks/panel_checks.h"

namespace gaugehost {

struct FindingPlace {
    int Line = 0;
    std::string Key;
    std::optional<int> Window;
    std::string Gauge;
};

// A finding of `check` in `file`, a panel.cfg or an aircraft.cfg. Every text
// of it is shown escaped here, whatever its parts were built from: a message
// may quote a path or a reason that quotes one.
PanelFinding FindingIn(const char* check, const std::string& file, FindingPlace place, FindingSeverity severity,
                       const std::string& message);

// A finding of `check` in the panel's panel.cfg.
PanelFinding PanelFindingAt(const char* check, const CheckedPanel& panel, FindingPlace place, FindingSeverity severity,
                            const std::string& message);

// "[Window01]", as its section is written.
std::string SectionText(int window);

// "gauge03 (torvik!TAVO_TORVIK)" as the file has it; the finding escapes it.
std::string GaugeText(const GaugePlacement& placement);

} // namespace gaugehost
