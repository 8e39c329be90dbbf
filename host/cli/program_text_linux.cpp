#include "host/cli/program_text.h"

namespace gaugehost {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void ShowOutputAsText() {}

} // namespace gaugehost
