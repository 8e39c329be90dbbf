/*
 * Sorts the lines of a pasted text into gauges and refusals, in the order ReadPastedGaugeLines
 * gives them. A line without a gauge is refused with its own problem, and the rest are refused
 * where PanelEdits says so; no edit is made.
 */
#include "host/workbench/pasted_gauges.h"

#include "host/panel_edit/pasted_gauge_lines.h"

namespace gaugehost {

PastedGaugesDocument PastedGauges(PanelEdits& edits, int window, std::string_view utf8)
{
    PastedGaugesDocument pasted;
    for (const PastedLine& line : ReadPastedGaugeLines(utf8)) {
        if (!line.Gauge) {
            pasted.Refused.push_back({.Line = line.Line, .Text = line.Text, .Reason = line.Problem});
            continue;
        }
        const GaugePlacement& gauge = *line.Gauge;
        const AddRequest add{.Window = window,
                             .Name = gauge.Name(),
                             .X = gauge.X,
                             .Y = gauge.Y,
                             .Width = gauge.Width,
                             .Height = gauge.Height,
                             .Parameter = gauge.Parameter};
        // Each line is checked on its own against the panel, not with the gauges accepted above
        // it. The lock is taken anew for each, so an edit can come between two lines.
        if (std::string problem = edits.AddProblem(add); !problem.empty()) {
            pasted.Refused.push_back({.Line = line.Line, .Text = line.Text, .Reason = std::move(problem)});
            continue;
        }
        pasted.Gauges.push_back({.Line = line.Line,
                                 .Name = add.Name,
                                 .X = add.X,
                                 .Y = add.Y,
                                 .Width = add.Width,
                                 .Height = add.Height,
                                 .Parameter = add.Parameter.empty() ? std::nullopt : std::optional(add.Parameter)});
    }
    return pasted;
}

} // namespace gaugehost
