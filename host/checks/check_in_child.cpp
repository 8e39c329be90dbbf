#include "host/checks/check_in_child.h"

#include <exception>

#include "host/isolation/child_process.h"

namespace gaugehost {
namespace {

constexpr char CheckJobName[] = "check";

// The result as its outcome's letter, then the detail.
std::string CheckJob(std::span<const std::string> args)
{
    const ModuleCheck* check = args.size() == 2 ? FindModuleCheck(args[1]) : nullptr;
    if (check == nullptr) return "Fno such check";
    CheckResult result;
    try {
        result = check->Run(args[0]);
    } catch (const std::exception& exception) {
        result = {CheckOutcome::Failed, exception.what()}; // out of memory on a huge file, say
    }
    const char letter = result.Outcome == CheckOutcome::Passed   ? 'P'
                        : result.Outcome == CheckOutcome::Failed ? 'F'
                                                                 : 'S';
    return letter + result.Detail;
}

// Known before main runs, so that a re-executed child (Windows) finds it.
const bool registered = (RegisterChildJob(CheckJobName, CheckJob), true);

} // namespace

CheckResult RunCheckInChild(const ModuleCheck& check, const std::string& modulePath, double timeoutSeconds)
{
    (void)registered; // this file's code is linked in, and with it the registration
    const ChildOutcome outcome = RunInChild(CheckJobName, {modulePath, check.Name}, timeoutSeconds);
    if (!outcome.Finished) return {CheckOutcome::Failed, outcome.Problem};
    const char letter = outcome.Result.empty() ? 'F' : outcome.Result[0];
    const CheckOutcome verdict = letter == 'P'   ? CheckOutcome::Passed
                                 : letter == 'S' ? CheckOutcome::Skipped
                                                 : CheckOutcome::Failed;
    return {verdict, outcome.Result.empty() ? "" : outcome.Result.substr(1)};
}

} // namespace gaugehost
