/*
 * Turns a start from Explorer into an ordinary command line. When the console is the process's
 * own, the argument list is rewritten in place before the caller parses it, or the introduction is
 * shown and an exit status returned. A null result means go on with `args` as they now stand.
 */
#include "host/cli/desktop_start.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/cli/console_window.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

constexpr char Introduction[] =
    "gaugehost shows a gauge module, or an aircraft's panel, live in your web browser,\n"
    "without the simulator: click its gauges, set what they read, place them on the panel.\n"
    "\n"
    "To use it, drop a panel.cfg, an aircraft's folder, its Panel folder or a gauge\n"
    "module (.gau) on gaugehost.exe, or open one with it (Open with). The page opens in\n"
    "your browser; this window says what happens and stays open while it runs.\n"
    "At a command prompt, 'gaugehost --help' tells everything else it does.\n";

void KeepWindowOpen()
{
    std::cout << "\nPress a key to close this window.\n" << std::flush;
    std::cerr << std::flush;
    WaitForKey();
}

bool NamesAPanel(const std::string& path)
{
    // With an error_code a missing path answers false rather than throwing, and the extension then
    // decides.
    std::error_code ignored;
    return std::filesystem::is_directory(PathOf(path), ignored) ||
           SameWindowsName(TextOf(PathOf(path).extension()), ".cfg");
}

} // namespace

std::optional<int> StartAsFromTheDesktop(std::vector<std::string>& args, std::ostream& out)
{
    if (!ConsoleIsOurOwn()) return std::nullopt;
    if (args.empty()) {
        out << Introduction << std::flush;
        KeepWindowOpen();
        return 0;
    }
    // A shortcut's own arguments are run as given; only the window stays.
    if (args.size() == 1 && !args.front().starts_with('-')) {
        // Copied first, since assigning to `args` destroys the string it came from. Dropping
        // panel.cfg gives `serve panel.cfg --open --edit`; dropping x.gau gives `serve x.gau
        // --open`.
        const std::string path = args.front();
        args = {"serve", path, "--open"};
        if (NamesAPanel(path)) args.push_back("--edit");
    }
    // However it ends, the window stays until its last words are read.
    std::atexit(KeepWindowOpen);
    return std::nullopt;
}

} // namespace gaugehost
