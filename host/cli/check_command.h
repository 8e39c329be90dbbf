// gaugehost check and --list-checks: runs the validator's named checks on a
// module and reports one line per check, then "N passed, N failed".
#pragma once

#include <ostream>
#include <string>

namespace bench {

// Every check, or only the one named; 0 when none failed, 1 otherwise.
int RunChecks(const std::string& modulePath, const std::string& only, std::ostream& out, std::ostream& err);

void ListChecks(std::ostream& out);

} // namespace bench
