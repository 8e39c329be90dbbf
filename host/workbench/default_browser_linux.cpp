#include "host/workbench/default_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace gaugehost {

Completion OpenInDefaultBrowser(const std::string& url)
{
    const char* chosen = std::getenv(BrowserVariable);
    const std::string program = chosen != nullptr && *chosen != '\0' ? chosen : "xdg-open";
    std::string argument = url;
    std::string name = program;
    char* const argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); failed != 0)
        return Refusal{500, program + ": " + std::strerror(failed)};
    // xdg-open hands the page on and ends; reaped so that it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return Done{};
}

} // namespace gaugehost
