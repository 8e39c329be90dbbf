// What the checks share: loading one gauge of a module afresh, running each
// gauge in turn, and the values a careless simulator might hand a module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/checks/module_checks.h"
#include "host/module_host/panel_host.h"
#include "host/module_host/variables_read.h"
#include "host/text/outcome.h"

namespace gaugehost {

// "1 handler", "2 handlers".
std::string Counted(std::size_t count, const std::string& thing);

CheckResult Passed(std::string detail = "");
CheckResult Failed(std::string detail);
CheckResult Skipped(std::string detail);

// Runs `check` on every gauge of the module, each on its own fresh load. A
// failure names its gauge; the check passes when no gauge fails and one at
// least passes, and is skipped when every gauge skips it.
CheckResult ForEachGauge(const std::string& modulePath, const std::function<CheckResult(PanelHost&)>& check);

// install, initialize, update and the host's refresh; done, or what failed.
Completion StartGauge(PanelHost& host);

// Every handler of the registered mouse table once; done, or what failed.
Completion CallEveryHandler(PanelHost& host, uint32_t first = 0, uint32_t second = 0);

// The place of a text element whose buffer holds no terminating zero, or "".
std::string UnterminatedText(const PanelHost& host);

// Not-a-numbers, infinities, both zeros, huge, tiny and negative values, and
// their names for the report.
struct AdversarialValue {
    double Value;
    const char* Name;
};
std::span<const AdversarialValue> AdversarialValues();

// The check functions of the list, defined with their kin.
CheckResult CheckModuleLoads(const std::string& path);
CheckResult CheckRecords(const std::string& path);
CheckResult CheckEntryPoints(const std::string& path);
CheckResult CheckRoutines(const std::string& path);
CheckResult CheckServiceSlots(const std::string& path);
CheckResult CheckKillReleases(const std::string& path);
CheckResult CheckReinstall(const std::string& path);
CheckResult CheckTextCallbacks(const std::string& path);
CheckResult CheckIconCallbacks(const std::string& path);
CheckResult CheckMouseHandlers(const std::string& path);
CheckResult CheckAdversarialVariables(const std::string& path);

} // namespace gaugehost
