// gaugehost.exe as Explorer starts it: a file or folder dropped on its icon,
// or opened with it, is the one argument; a double-click gives none. Either
// way the console window is gaugehost's own and closes when it ends.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gaugehost {

// With a console of its own: no arguments explain the program on `out` and
// wait for a key (its exit status returned); one path becomes the command
// line that serves it (a panel.cfg or a folder with editing on) and opens the
// page in the browser, and the window, whatever else is asked, waits for a
// key before it closes. Else, as at a prompt, nothing changes: null.
std::optional<int> StartAsFromTheDesktop(std::vector<std::string>& args, std::ostream& out);

} // namespace gaugehost
