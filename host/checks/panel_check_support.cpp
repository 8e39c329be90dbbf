#include "host/checks/panel_check_support.h"

#include "host/text/module_text.h"

namespace gaugehost {

PanelFinding PanelFindingAt(const char* check, const CheckedPanel& panel, FindingPlace place, FindingSeverity severity,
                            std::string message)
{
    return {.Check = check,
            .File = ShownFileText(panel.Config.Path),
            .Line = place.Line,
            .Key = ShownFileText(place.Key),
            .Severity = severity,
            .Message = std::move(message),
            .Window = place.Window,
            .Gauge = ShownFileText(place.Gauge)};
}

std::string SectionText(int window) { return "[" + WindowSectionName(window) + "]"; }

std::string GaugeText(const GaugePlacement& placement)
{
    return ShownFileText(placement.Key) + " (" + ShownFileText(placement.Name()) + ")";
}

} // namespace gaugehost
