/*
 * Runs a module's checks and turns their results into a report and an exit status. The runner
 * calls back once per check; the callback prints its line, counts the outcome and explains a
 * failed gate check, and the totals follow when all have ended. Result lines go to `out`, reasons
 * the module is unusable to `err`.
 */
#include "host/commands/check_command.h"

#include <iomanip>

#include "host/checks/check_in_child.h"
#include "host/checks/module_checks.h"
#include "host/checks/panel_checks.h"
#include "host/commands/module_file.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

const char* OutcomeWord(CheckOutcome outcome)
{
    switch (outcome) {
    case CheckOutcome::Passed: return "passed";
    case CheckOutcome::Failed: return "FAILED";
    case CheckOutcome::Skipped: return "skipped";
    }
    return "?";
}

} // namespace

int RunChecks(const std::string& modulePath, const std::string& only, double timeoutSeconds, std::ostream& out,
              std::ostream& err)
{
    // An unreadable file ends here with status 1, before any check runs and without a totals line.
    if (const std::string problem = UnreadableModuleFile(modulePath); !problem.empty()) {
        err << "gaugehost: " << problem << '\n';
        return 1;
    }
    int passed = 0, failed = 0, skipped = 0;
    // Only the first failed gate check is explained on `err`; later ones still count and print
    // their line.
    bool gateFailed = false;
    RunModuleChecksInChildren(modulePath, only, timeoutSeconds,
                              [&](const ModuleCheck& check, const CheckResult& result) {
                                  const std::string detail = ShownFileText(result.Detail);
                                  // The width holds for the outcome word alone: "passed" gets two
                                  // spaces, "skipped" one.
                                  out << std::left << std::setw(8) << OutcomeWord(result.Outcome) << check.Name
                                      << (detail.empty() ? "" : ": " + detail) << std::endl; // each as it ends
                                  if (result.Outcome == CheckOutcome::Failed) {
                                      ++failed;
                                      if (check.Gate && !gateFailed) {
                                          gateFailed = true;
                                          err << "gaugehost: " << ShownFileText(modulePath)
                                              << " is not a usable gauge module: " << detail << '\n';
                                      }
                                  } else {
                                      // The conditional yields the counter itself, so the
                                      // increment reaches `passed` or `skipped`.
                                      ++(result.Outcome == CheckOutcome::Passed ? passed : skipped);
                                  }
                              });
    out << passed << " passed, " << failed << " failed";
    if (skipped > 0) out << ", " << skipped << " skipped";
    out << '\n';
    // Skipped checks do not count against the module: 5 passed, 0 failed, 2 skipped gives 0.
    return failed == 0 ? 0 : 1;
}

void ListChecks(std::ostream& out)
{
    // Both lists pad names to 16 columns; a name that long would touch its description.
    out << "On a module (check FILE.gau):\n";
    for (const ModuleCheck& check : ModuleChecks())
        out << std::left << std::setw(16) << check.Name << check.Description << '\n';
    out << "\nOn a panel (check PANEL.CFG|FOLDER):\n";
    for (const PanelCheck& check : PanelChecks())
        out << std::left << std::setw(16) << check.Name << check.Description << '\n';
}

} // namespace gaugehost
