// A check run in a child process of gaugehost: whatever the module does to
// the child, the check ends with a verdict, "the module crashed the host
// process (signal 11)" or "did not return within 5 s" among them.
#pragma once

#include <functional>
#include <string>

#include "host/checks/module_checks.h"
#include "host/isolation/child_process.h"

namespace gaugehost {

// The job RunCheckInChild runs, for main's list of them.
ChildJob CheckChildJob();

// `endRequest` ends the child early, as RunJobInChild has it.
CheckResult RunCheckInChild(const ModuleCheck& check, const std::string& modulePath, double timeoutSeconds,
                            const ChildEndRequest& endRequest = {});

// Every check, or only the one named, each in a child of its own, in order;
// once a gate has failed, those after it that would run the module are
// skipped. `each` hears each as it ends. Once `endRequest` asks, the child at
// work is ended and no other starts: false, the checks left unmade.
using ModuleCheckListener = std::function<void(const ModuleCheck& check, const CheckResult& result)>;
bool RunModuleChecksInChildren(const std::string& modulePath, const std::string& only, double timeoutSeconds,
                               const ModuleCheckListener& each, const ChildEndRequest& endRequest = {});

} // namespace gaugehost
