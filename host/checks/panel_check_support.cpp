/*
 * Builds findings and the texts that name a section or a gauge in them. A panel's finding goes
 * through the general builder with the panel.cfg's own path, so escaping happens in one place and
 * callers pass their texts raw.
 */
#include "host/checks/panel_check_support.h"

#include "host/text/module_text.h"

namespace gaugehost {

PanelFinding FindingIn(const char* check, const std::string& file, FindingPlace place, FindingSeverity severity,
                       const std::string& message)
{
    // The check's name is copied as it is, while file, key, message and gauge are escaped.
    return {.Check = check,
            .File = ShownFileText(file),
            .Line = place.Line,
            .Key = ShownFileText(place.Key),
            .Severity = severity,
            .Message = ShownFileText(message),
            .Window = place.Window,
            .Gauge = ShownFileText(place.Gauge)};
}

PanelFinding PanelFindingAt(const char* check, const CheckedPanel& panel, FindingPlace place, FindingSeverity severity,
                            const std::string& message)
{
    return FindingIn(check, panel.Config.Path, std::move(place), severity, message);
}

std::string SectionText(int window) { return "[" + WindowSectionName(window) + "]"; }

std::string GaugeText(const GaugePlacement& placement) { return placement.Key + " (" + placement.Name() + ")"; }

} // namespace gaugehost
