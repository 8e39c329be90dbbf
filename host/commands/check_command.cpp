#include "host/commands/check_command.h"

#include <iomanip>
#include <vector>

#include "host/checks/check_in_child.h"
#include "host/checks/module_checks.h"
#include "host/commands/module_file.h"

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
    if (const std::string problem = UnreadableModuleFile(modulePath); !problem.empty()) {
        err << "gaugehost: " << problem << '\n';
        return 1;
    }
    std::vector<const ModuleCheck*> checks;
    for (const ModuleCheck& check : ModuleChecks()) {
        if (only.empty() || only == check.Name) checks.push_back(&check);
    }
    int passed = 0, failed = 0, skipped = 0;
    std::string gateFailure; // once a gate fails, the rest have nothing to run on
    std::string gateSkipped; // nor once one is skipped, for the reason it gives
    for (const ModuleCheck* check : checks) {
        const bool runs = (gateFailure.empty() && gateSkipped.empty()) || check->WithoutRunning;
        const CheckResult result = runs ? RunCheckInChild(*check, modulePath, timeoutSeconds)
                                   : gateSkipped.empty()
                                       ? CheckResult{CheckOutcome::Skipped, "after " + gateFailure + " failed"}
                                       : CheckResult{CheckOutcome::Skipped, gateSkipped};
        if (check->Gate && result.Outcome == CheckOutcome::Skipped && gateSkipped.empty()) gateSkipped = result.Detail;
        out << std::left << std::setw(8) << OutcomeWord(result.Outcome) << check->Name
            << (result.Detail.empty() ? "" : ": " + result.Detail) << std::endl; // each as it ends
        if (result.Outcome == CheckOutcome::Failed) {
            ++failed;
            if (check->Gate && gateFailure.empty()) {
                gateFailure = check->Name;
                err << "gaugehost: " << modulePath << " is not a usable gauge module: " << result.Detail << '\n';
            }
        } else {
            ++(result.Outcome == CheckOutcome::Passed ? passed : skipped);
        }
    }
    out << passed << " passed, " << failed << " failed";
    if (skipped > 0) out << ", " << skipped << " skipped";
    out << '\n';
    return failed == 0 ? 0 : 1;
}

void ListChecks(std::ostream& out)
{
    for (const ModuleCheck& check : ModuleChecks())
        out << std::left << std::setw(16) << check.Name << check.Description << '\n';
}

} // namespace gaugehost
