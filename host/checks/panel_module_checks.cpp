// Each module the panel places, checked as `check FILE.gau` checks it: every
// check in a child process of its own, so that a module that crashes or
// hangs fails its check and the panel's others still run.
#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "host/checks/check_in_child.h"
#include "host/checks/module_check_findings.h"
#include "host/text/path_text.h"

namespace gaugehost {

std::vector<UsedModule> UsedModules(const PanelCheckSubject& subject)
{
    std::vector<UsedModule> modules;
    for (const CheckedPanel& panel : subject.Panels) {
        for (std::size_t w = 0; w < panel.Windows.size(); ++w) {
            const PanelWindow& window = panel.Config.Windows[w];
            for (std::size_t g = 0; g < window.Gauges.size(); ++g) {
                const GaugeFace& face = panel.Windows[w].Gauges[g];
                // One that is no module of this format is gauge-modules' finding.
                if (!face.ModuleRead || std::ranges::find(modules, face.ModuleFile, &UsedModule::File) != modules.end())
                    continue;
                const GaugePlacement& gauge = window.Gauges[g];
                modules.push_back(
                    {face.ModuleFile,
                     &panel,
                     {.Line = gauge.Line, .Key = gauge.Key, .Window = window.Number, .Gauge = gauge.Key}});
            }
        }
    }
    return modules;
}

void to_json(nlohmann::json& json, const ModuleCheckRun& run) { json = {{"check", run.Check}, {"result", run.Result}}; }

void from_json(const nlohmann::json& json, ModuleCheckRun& run)
{
    json.at("check").get_to(run.Check);
    json.at("result").get_to(run.Result);
}

std::optional<ModuleCheckResults> RunModuleChecks(const std::string& moduleFile, double timeoutSeconds,
                                                  const ChildEndRequest& endRequest)
{
    ModuleCheckResults results;
    const bool whole = RunModuleChecksInChildren(
        moduleFile, "", timeoutSeconds,
        [&results](const ModuleCheck& check, const CheckResult& result) {
            results.push_back({check.Name, result});
        },
        endRequest);
    if (!whole) return std::nullopt;
    return results;
}

void AddModuleFindings(const UsedModule& module, const ModuleCheckResults& results, std::vector<PanelFinding>& findings)
{
    const std::string name = TextOf(PathOf(module.File).filename());
    const auto add = [&](FindingSeverity severity, const std::string& message) {
        findings.push_back(PanelFindingAt("module-checks", *module.Panel, module.FirstPlaced, severity, message));
    };
    const auto result = [&results](std::string_view check) {
        return std::ranges::find_if(results, [check](const ModuleCheckRun& r) { return check == r.Check; });
    };
    const auto loads = result("module-loads"), records = result("records");
    // Its records sound, a module that cannot load here is one for another
    // host (imports this one cannot serve, an entry that refuses it here).
    if (loads != results.end() && loads->Result.Outcome == CheckOutcome::Failed &&
        (records == results.end() || records->Result.Outcome != CheckOutcome::Failed)) {
        add(FindingSeverity::Warning,
            name + " does not run here: " + loads->Result.Detail + "; the checks that run it were not made");
        return;
    }
    // One whose imports this host has no stand-ins for is not loaded at all;
    // the check says so, and which host does load it.
    if (loads != results.end() && loads->Result.Outcome == CheckOutcome::Skipped) {
        add(FindingSeverity::Warning, name + " is " + loads->Result.Detail + "; the checks that run it were skipped");
        return;
    }
    bool failed = false;
    for (const ModuleCheckRun& each : results) {
        if (each.Result.Outcome != CheckOutcome::Failed) continue;
        failed = true;
        add(FindingSeverity::Failed, name + ": " + each.Check + ": " + each.Result.Detail);
    }
    // A gauge this host does not run (element kinds, an entry it refuses)
    // has its routines skipped, with the reason.
    const auto routines = result("routines");
    if (failed || routines == results.end() || routines->Result.Outcome != CheckOutcome::Skipped) return;
    add(FindingSeverity::Warning,
        name + " does not run here: " + routines->Result.Detail + "; the checks that run it were skipped");
}

void CheckUsedModules(const PanelCheckSubject& subject, std::vector<PanelFinding>& findings)
{
    for (const UsedModule& module : UsedModules(subject))
        AddModuleFindings(module, *RunModuleChecks(module.File, subject.TimeoutSeconds), findings);
}

} // namespace gaugehost
