// Checks of what the windows show: each gauge's module and gauge, each
// window's bitmap, and every gauge inside its window.
#include <algorithm>

#include "host/checks/panel_check_support.h"

namespace gaugehost {
namespace {

// Gives the gauge's key twice: as the key the finding is about and as the gauge to select in the
// window.
FindingPlace GaugePlaceIn(const PanelWindow& window, const GaugePlacement& gauge)
{
    return {.Line = gauge.Line, .Key = gauge.Key, .Window = window.Number, .Gauge = gauge.Key};
}

// "40 units past the right edge and 3 past the bottom"; empty inside.
std::string HowFarOut(const PixelRect& gauge, const WindowExtent& window)
{
    // How many units the gauge sticks out over one edge; zero or less means it does not.
    struct Edge {
        long long Beyond;
        const char* Name;
    };
    // Widened before the arithmetic, so that extreme positions and sizes cannot overflow an int. A
    // gauge at X -5, Y 10, 100 wide and 50 high, in a window of 200 x 55, gives 5, -10, -105 and
    // 5: out at the left and the bottom.
    const Edge edges[] = {{-static_cast<long long>(gauge.X), "left"},
                          {-static_cast<long long>(gauge.Y), "top"},
                          {static_cast<long long>(gauge.X) + gauge.Width - window.Width, "right"},
                          {static_cast<long long>(gauge.Y) + gauge.Height - window.Height, "bottom"}};
    std::string text;
    for (const Edge& edge : edges) {
        // A gauge that just touches the edge gives 0 and counts as inside.
        if (edge.Beyond <= 0) continue;
        // The unit is written once, with the first edge named, and in the singular for 1. The
        // example above reads "5 units past the left edge and 5 past the bottom edge".
        const char* unit = !text.empty() ? "" : edge.Beyond == 1 ? " unit" : " units";
        text += (text.empty() ? "" : " and ") + std::to_string(edge.Beyond) + unit + " past the " + edge.Name + " edge";
    }
    return text;
}

} // namespace

// Reports the problem already noted on each gauge while the panel was laid out; no module is
// opened here.
void CheckGaugeModules(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        if (!panel.GaugesFolderThere) {
            // A panel of bitmaps alone needs no Gauges folder.
            if (std::ranges::all_of(panel.Config.Windows, [](const PanelWindow& w) { return w.Gauges.empty(); }))
                continue;
            // One finding, not one a gauge: every module is missing for the one reason.
            findings.push_back(PanelFindingAt("gauge-modules", panel, {}, FindingSeverity::Failed,
                                              "the Gauges folder " + panel.GaugesFolder +
                                                  " is not there; --gauges DIR names the folder of the modules"));
            // Goes on to the next panel, as each panel has its own Gauges folder state.
            continue;
        }
        // The laid-out windows and gauges run parallel to those of the configuration: the same
        // index must mean the same window or gauge in both, here and in the checks below.
        for (std::size_t w = 0; w < panel.Windows.size(); ++w) {
            const PanelWindow& window = panel.Config.Windows[w];
            for (std::size_t g = 0; g < window.Gauges.size(); ++g) {
                const GaugeFace& face = panel.Windows[w].Gauges[g];
                if (face.Problem.empty()) continue;
                findings.push_back(PanelFindingAt("gauge-modules", panel, GaugePlaceIn(window, window.Gauges[g]),
                                                  FindingSeverity::Failed,
                                                  GaugeText(window.Gauges[g]) + ": " + face.Problem));
            }
        }
    }
}

void CheckWindowBitmaps(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (std::size_t w = 0; w < panel.Windows.size(); ++w) {
            const PanelWindow& window = panel.Config.Windows[w];
            const std::string& problem = panel.Windows[w].BackgroundProblem;
            if (problem.empty()) continue;
            // Points at the file= line where one was recorded, and otherwise at the file as a
            // whole.
            const auto line = window.SettingLines.find("file");
            findings.push_back(PanelFindingAt("window-bitmaps", panel,
                                              {.Line = line == window.SettingLines.end() ? 0 : line->second,
                                               .Key = "file",
                                               .Window = window.Number,
                                               .Gauge = ""},
                                              FindingSeverity::Failed,
                                              SectionText(window.Number) + " file=" + window.File + ": " + problem +
                                                  "; the window is drawn without it"));
        }
    }
}

// Compares each gauge's laid-out rectangle with its window's extent, both in window units.
void CheckGaugesInside(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const CheckedPanel& panel : subject.Panels) {
        for (std::size_t w = 0; w < panel.Windows.size(); ++w) {
            const PanelWindow& window = panel.Config.Windows[w];
            const LaidOutWindow& laidOut = panel.Windows[w];
            for (std::size_t g = 0; g < window.Gauges.size(); ++g) {
                // A gauge whose size nothing tells (its module missing) is gauge-modules' finding alone.
                const GaugePlacement& placement = window.Gauges[g];
                // Goes on when the module gave a natural size or the gauge line gives both width
                // and height. A line with a width alone and no natural size leaves the height
                // unknown, so the gauge is passed over.
                if (!laidOut.Gauges[g].Natural && !(placement.Width && placement.Height)) continue;
                const std::string out = HowFarOut(laidOut.Gauges[g].Place.Window, laidOut.Extent);
                if (out.empty()) continue;
                // A warning, because the gauge is still shown, only cut. The window's size is
                // quoted so that the overhang can be judged against it.
                findings.push_back(PanelFindingAt(
                    "gauges-inside", panel, GaugePlaceIn(window, window.Gauges[g]), FindingSeverity::Warning,
                    GaugeText(window.Gauges[g]) + " reaches " + out + " of " + SectionText(window.Number) + " (" +
                        std::to_string(laidOut.Extent.Width) + " x " + std::to_string(laidOut.Extent.Height) +
                        "); the simulator cuts it off there"));
            }
        }
    }
}

} // namespace gaugehost
