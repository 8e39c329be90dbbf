#include "host/workbench/recovery_owner.h"

#include "host/text/module_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {

bool MayBeAlive(const RecoveryOwner& owner)
{
    const RecoveryOwner self = ThisProcess();
    // Wine names this machine in capitals, as Windows does.
    if (!SameWindowsName(owner.Machine, self.Machine)) return true;
    if (!owner.Boot.empty() && !self.Boot.empty() && owner.Boot != self.Boot) return false;
    const std::optional<std::uint64_t> started = StartOfProcess(owner.Pid);
    if (!started) return false;
    // An id the system gave again went to a process that started after the
    // writer wrote. The writer's own sight of its start may come later than
    // the system's, never earlier: under qemu-i386 a process is told when its
    // emulation began, some ticks after the system started it.
    return owner.Started == 0 || *started == 0 || *started <= owner.Started;
}

std::string OwnerInWords(const RecoveryOwner& owner)
{
    return "gaugehost process " + std::to_string(owner.Pid) + " on " + ShownFileText(owner.Machine);
}

} // namespace gaugehost
