#include "host/cli/console_window.h"

namespace gaugehost {

// A terminal's window is the user's own, and outlives the program.
bool ConsoleIsOurOwn() { return false; }

void WaitForKey() {}

} // namespace gaugehost
