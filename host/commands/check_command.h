// gaugehost check and --list-checks: runs the validator's named checks on a
// module, each in a child process, and reports one line per check, then
// "N passed, N failed", whatever the module does.
#pragma once

#include <ostream>
#include <string>

namespace gaugehost {

// Every check, or only the one named; 0 when none failed, 1 otherwise. A
// check whose child crashes, or runs `timeoutSeconds` without returning,
// fails.
int RunChecks(const std::string& modulePath, const std::string& only, double timeoutSeconds, std::ostream& out,
              std::ostream& err);

void ListChecks(std::ostream& out);

} // namespace gaugehost
