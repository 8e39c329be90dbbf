#include "host/checks/check_in_child.h"

#include <exception>

#ifndef _WIN32
#include <csignal>
#endif

#include <nlohmann/json.hpp>

#include "host/isolation/child_operation.h"

namespace gaugehost {
namespace {

struct CheckRequest {
    std::string ModulePath;
    std::string Check; // its name
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CheckRequest, ModulePath, Check)

CheckResult RunCheck(const CheckRequest& request)
{
#ifndef _WIN32
    // A check has nothing to finish: the parent's request to end it, SIGTERM,
    // ends it at once, though a serve, which takes it as a request to stop,
    // holds it back in the thread this child was forked from.
    sigset_t end;
    sigemptyset(&end);
    sigaddset(&end, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &end, nullptr);
#endif
    const ModuleCheck* check = FindModuleCheck(request.Check);
    if (check == nullptr) return {CheckOutcome::Failed, "no such check"};
    try {
        return check->Run(request.ModulePath);
    } catch (const std::exception& exception) {
        return {CheckOutcome::Failed, exception.what()}; // out of memory on a huge file, say
    }
}

// A check says what it found in its result alone.
constexpr ChildOperation<CheckRequest, CheckResult> CheckOperation{"check", RunCheck, true};

} // namespace

ChildJob CheckChildJob() { return CheckOperation.Job(); }

CheckResult RunCheckInChild(const ModuleCheck& check, const std::string& modulePath, double timeoutSeconds,
                            const ChildEndRequest& endRequest)
{
    const ChildResult<CheckResult> result =
        RunInChild(CheckOperation, {.ModulePath = modulePath, .Check = check.Name}, timeoutSeconds, endRequest);
    if (!result.Value) return {CheckOutcome::Failed, result.Problem};
    return *result.Value;
}

bool RunModuleChecksInChildren(const std::string& modulePath, const std::string& only, double timeoutSeconds,
                               const ModuleCheckListener& each, const ChildEndRequest& endRequest)
{
    std::string gateFailure; // once a gate fails, the rest have nothing to run on
    std::string gateSkipped; // nor once one is skipped, for the reason it gives
    for (const ModuleCheck& check : ModuleChecks()) {
        if (!only.empty() && only != check.Name) continue;
        const bool runs = (gateFailure.empty() && gateSkipped.empty()) || check.WithoutRunning;
        if (runs && endRequest && endRequest()) return false;
        const CheckResult result = runs ? RunCheckInChild(check, modulePath, timeoutSeconds, endRequest)
                                   : gateSkipped.empty()
                                       ? CheckResult{CheckOutcome::Skipped, "after " + gateFailure + " failed"}
                                       : CheckResult{CheckOutcome::Skipped, gateSkipped};
        if (check.Gate && result.Outcome == CheckOutcome::Skipped && gateSkipped.empty()) gateSkipped = result.Detail;
        if (result.Outcome == CheckOutcome::Failed && check.Gate && gateFailure.empty()) gateFailure = check.Name;
        // A child ended on the request is no verdict on the module.
        if (runs && endRequest && endRequest()) return false;
        each(check, result);
    }
    return true;
}

} // namespace gaugehost
