/*
 * Keeps the ordered table of panel checks and runs those that need no module code. The checks
 * share one subject, which they read but do not change, and append to one list of findings, so the
 * table's order is also the order of the findings. A single panel.cfg becomes such a subject by
 * being laid out against its Gauges folder first.
 */
#include "host/checks/panel_checks.h"

namespace gaugehost {
namespace {

// clang-format off
constexpr PanelCheck Checks[] = {
    {"lines-read",      "every line of the panel.cfg reads as KEY=VALUE or [SECTION], and one opens a [WindowNN]", CheckLinesRead, false},
    {"values-in-range", "size_mm, background_color, position, visible and the gauge lines read, their numbers in range", CheckValuesInRange, false},
    {"duplicates",      "no window section twice, no gauge key twice in one window",                            CheckDuplicates,    false},
    {"misspelt-keys",   "no key or section the simulator ignores that looks like a misspelt known one",         CheckMisspeltKeys,  false},
    {"window-titles",   "every [Window Titles] entry has its window's section, and every window a title",       CheckWindowTitles,  false},
    {"variant-panels",  "every variant's panel= names a folder that holds a panel.cfg",                         CheckVariantPanels, false},
    {"gauge-modules",   "every gauge line names a module in the Gauges folder and a gauge that module holds",   CheckGaugeModules,  false},
    {"window-bitmaps",  "every window's file= bitmap is there and reads as Windows reads it",                   CheckWindowBitmaps, false},
    {"gauges-inside",   "every gauge lies inside its window",                                                   CheckGaugesInside,  false},
    {"module-checks",   "every module placed passes its own checks, as 'gaugehost check FILE.gau' runs them",   CheckUsedModules,   true},
};
// clang-format on

} // namespace

std::span<const PanelCheck> PanelChecks() { return Checks; }

const PanelCheck* FindPanelCheck(std::string_view name)
{
    for (const PanelCheck& check : Checks) {
        if (name == check.Name) return &check;
    }
    return nullptr;
}

PanelCheckSubject OnePanelSubject(PanelConfig config, const std::string& gaugesFolder)
{
    PanelCheckSubject subject;
    // The subject takes over the configuration. No aircraft is set on it, so the variant-panels
    // check finds nothing to go over and returns at once.
    subject.Panels.push_back(LayOutPanel(std::move(config), gaugesFolder));
    return subject;
}

std::vector<PanelFinding> PanelFindingsWithoutRunning(const PanelCheckSubject& subject)
{
    std::vector<PanelFinding> findings;
    for (const PanelCheck& check : Checks) {
        // The flag in the table decides, so a new check that starts modules must set it or it
        // would run here on each call.
        if (!check.RunsModules) check.Run(subject, findings);
    }
    return findings;
}

} // namespace gaugehost
