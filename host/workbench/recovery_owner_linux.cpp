/*
 * Finds whether a process id is in use and when it started, from a signal check and /proc, and
 * describes the running process by the same lookup.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "host/workbench/recovery_owner.h"

namespace gaugehost {
namespace {

std::string FirstLineOf(const char* path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Field 22 of /proc/PID/stat, after the name in parentheses (which may hold
// spaces and parentheses of its own).
std::uint64_t StartTimeIn(const std::string& stat)
{
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // The first field after the name is number 3, so 19 fields are dropped and the next read takes
    // field 22.
    for (int number = 3; number < 22 && fields >> field; ++number) {
    }
    std::uint64_t started = 0;
    fields >> started;
    return fields ? started : 0;
}

} // namespace

std::optional<std::uint64_t> StartOfProcess(std::int64_t pid)
{
    // Signal 0 delivers nothing and only checks the id; EPERM means the process exists but belongs
    // to another user.
    if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) return std::nullopt;
    return StartTimeIn(FirstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str()));
}

RecoveryOwner ThisProcess()
{
    char machine[256] = {};
    // The last byte stays zero, so a name cut short still ends.
    gethostname(machine, sizeof machine - 1);
    const std::int64_t pid = getpid();
    return RecoveryOwner{.Pid = pid,
                         .Machine = machine,
                         .Boot = FirstLineOf("/proc/sys/kernel/random/boot_id"),
                         .Started = StartOfProcess(pid).value_or(0)};
}

} // namespace gaugehost
