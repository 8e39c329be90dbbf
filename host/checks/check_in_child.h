// A check run in a child process of gaugehost: whatever the module does to
// the child, the check ends with a verdict, "the module crashed the host
// process (signal 11)" or "did not return within 5 s" among them.
#pragma once

#include <string>

#include "host/checks/module_checks.h"
#include "host/isolation/child_process.h"

namespace gaugehost {

// The job RunCheckInChild runs, for main's list of them.
ChildJob CheckChildJob();

CheckResult RunCheckInChild(const ModuleCheck& check, const std::string& modulePath, double timeoutSeconds);

} // namespace gaugehost
