/*
 * Holds the fixed, ordered table of module checks and hands it out whole or by name lookup,
 * pairing each check's name with the function that makes it. A check answers with a CheckResult,
 * which the conversions here turn into JSON and back, so that it can pass between processes. The
 * table is constant and has static storage, so the spans and pointers given out stay valid for the
 * whole run.
 */
#include "host/checks/module_checks.h"

#include <nlohmann/json.hpp>

#include "host/checks/check_support.h"

namespace gaugehost {

// Writing and reading share this table, so a new outcome needs its own pair here to survive the
// round trip.
NLOHMANN_JSON_SERIALIZE_ENUM(CheckOutcome, {{CheckOutcome::Passed, "passed"},
                                            {CheckOutcome::Failed, "failed"},
                                            {CheckOutcome::Skipped, "skipped"}})

void to_json(nlohmann::json& json, const CheckResult& result)
{
    json = {{"outcome", result.Outcome}, {"detail", result.Detail}};
}

void from_json(const nlohmann::json& json, CheckResult& result)
{
    // A missing key or a detail that is not a string throws from the JSON library; the outcome is
    // assigned first, so a throw on the detail leaves the result half filled.
    result.Outcome = json.at("outcome").get<CheckOutcome>();
    json.at("detail").get_to(result.Detail);
}

namespace {

// clang-format off
constexpr ModuleCheck Checks[] = {
    {"module-loads",   "the file loads as a 32-bit Windows module with every import bound",          CheckModuleLoads,          true,  false},
    {"records",        "Linkage, ImportTable, gauge headers and element trees, with no code run",     CheckRecords,              true,  true},
    {"entry-points",   "the module entry reports success; InitRoutine and DeinitRoutine return",      CheckEntryPoints,          false, false},
    {"routines",       "each gauge runs install, initialize, update, generate, draw, query and kill", CheckRoutines,             false, false},
    {"service-slots",  "every host service the gauge calls is one the host offers",                   CheckServiceSlots,         false, false},
    {"kill-releases",  "kill unregisters the mouse table and kills the element list",                 CheckKillReleases,         false, false},
    {"reinstall",      "install and kill again and again, the gauge working after each install",      CheckReinstall,            false, false},
    {"text-callbacks", "every text callback, fed adversarial values, ends its text inside its buffer", CheckTextCallbacks,       false, false},
    {"icon-callbacks", "every icon callback, with adversarial values bound, returns",                 CheckIconCallbacks,        false, false},
    {"mouse-handlers", "every mouse handler, given adversarial arguments, returns 1",                 CheckMouseHandlers,        false, false},
    {"variables",      "update and refresh with every variable the gauge reads set adversarially",    CheckAdversarialVariables, false, false},
};
// clang-format on

} // namespace

std::span<const ModuleCheck> ModuleChecks() { return Checks; }

const ModuleCheck* FindModuleCheck(std::string_view name)
{
    for (const ModuleCheck& check : Checks) {
        // Compares the characters, not the pointers, and case counts.
        if (name == check.Name) return &check;
    }
    return nullptr;
}

} // namespace gaugehost
