// module-checks in two halves: each module a panel places, its own checks
// run in children (slow: a process for each), and the findings made from
// their results (at once). `check` does both in a row; the workbench runs a
// module once behind the page and makes its findings again on every panel
// an edit leaves, from the results it kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/checks/module_checks.h"
#include "host/checks/panel_check_support.h"
#include "host/isolation/child_process.h"

namespace gaugehost {

// A module file the panel places, with the gauge line that places it first,
// which its findings point at.
struct UsedModule {
    std::string File;
    const CheckedPanel* Panel;
    FindingPlace FirstPlaced;
};

// Each module file once, in the order the panels place them.
std::vector<UsedModule> UsedModules(const PanelCheckSubject& subject);

// One of a module's own checks, by name, and its result.
struct ModuleCheckRun {
    std::string Check;
    CheckResult Result;
};
using ModuleCheckResults = std::vector<ModuleCheckRun>;
// As a serve hands them to the next process.
void to_json(nlohmann::json& json, const ModuleCheckRun& run);
void from_json(const nlohmann::json& json, ModuleCheckRun& run);

// Every check of the module, each in a child, as `check FILE.gau` runs them;
// none once `endRequest` asks for the end before they are all made.
std::optional<ModuleCheckResults> RunModuleChecks(const std::string& moduleFile, double timeoutSeconds,
                                                  const ChildEndRequest& endRequest = {});

// module-checks' findings of `module` from its checks' results.
void AddModuleFindings(const UsedModule& module, const ModuleCheckResults& results,
                       std::vector<PanelFinding>& findings);

} // namespace gaugehost
