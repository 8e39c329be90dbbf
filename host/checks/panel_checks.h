// The panel's checks: what `gaugehost check` runs over a panel.cfg, a Panel
// folder or an aircraft with every variant, as a plug-in validator runs a
// named suite over what its host will load. Each check is named and gives
// findings, each naming its check, the file and line, the key, and whether
// the simulator would still load the panel (a warning) or not show what the
// builder meant (a failure). Every text taken from a file or a module is
// escaped in the message.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/checks/checked_panel.h"

namespace gaugehost {

enum class FindingSeverity { Failed, Warning };

struct PanelFinding {
    std::string Check;
    std::string File; // shown as text: a panel.cfg, an aircraft.cfg or a module
    int Line = 0;     // 0: the file as a whole
    std::string Key;  // "gauge03", "file", "[Window02]"; empty: none
    FindingSeverity Severity = FindingSeverity::Failed;
    std::string Message;
    // What a click in the workbench selects: the window, and the gauge's key
    // in it, concerned; none for a finding of no one window.
    std::optional<int> Window;
    std::string Gauge;
};

struct PanelCheck {
    const char* Name;
    const char* Description;
    void (*Run)(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
    // Runs the modules' own code, each check in a child process: too slow
    // for the workbench to make again on every edit, which runs its two
    // halves apart (module_check_findings.h).
    bool RunsModules;
};

// Every check, in the order they run.
std::span<const PanelCheck> PanelChecks();
const PanelCheck* FindPanelCheck(std::string_view name);

// One panel.cfg, read and laid out, as the checks go over it: the workbench's panel.
PanelCheckSubject OnePanelSubject(PanelConfig config, const std::string& gaugesFolder);

// The findings of every check that runs no module code, in their order: what
// the workbench lists beside the window at once, from the same checks.
std::vector<PanelFinding> PanelFindingsWithoutRunning(const PanelCheckSubject& subject);

// The check functions of the list, defined with their kin.
void CheckLinesRead(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckValuesInRange(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckDuplicates(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckMisspeltKeys(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckWindowTitles(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckVariantPanels(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckGaugeModules(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckWindowBitmaps(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckGaugesInside(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);
void CheckUsedModules(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings);

} // namespace gaugehost
