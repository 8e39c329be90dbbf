// The validator's checks: what `gaugehost --check` runs against any module of
// this format, in the spirit of the plug-in validators audio hosts use. Each
// check is named, runs alone on a fresh load of the module, and reports
// passed, failed or skipped with one line of detail.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace gaugehost {

enum class CheckOutcome { Passed, Failed, Skipped };

struct CheckResult {
    CheckOutcome Outcome = CheckOutcome::Passed;
    std::string Detail; // why it failed or was skipped; what it found when it passed
};
// As a check run in a child process answers.
void to_json(nlohmann::json& json, const CheckResult& result);
void from_json(const nlohmann::json& json, CheckResult& result);

struct ModuleCheck {
    const char* Name;
    const char* Description;
    CheckResult (*Run)(const std::string& modulePath);
    // Whether the checks after it are pointless when it fails: nothing runs
    // on a file that does not load or whose records are unsound.
    bool Gate;
    // Made without running any of the module's code, so that it is made even
    // where a gate before it failed because the module cannot run here.
    bool WithoutRunning;
};

// Every check, in the order the validator runs them.
std::span<const ModuleCheck> ModuleChecks();
const ModuleCheck* FindModuleCheck(std::string_view name);

} // namespace gaugehost
