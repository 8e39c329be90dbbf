/*
 * Arguments pass through byte for byte; output streams stay untouched.
 */
#include "host/cli/program_text.h"

namespace gaugehost {

std::vector<std::string> ProgramArguments(int argc, ArgumentChar** argv) { return {argv, argv + argc}; }

void ShowOutputAsText() {}

} // namespace gaugehost
