// gaugehost.exe is what the hand-over runs: the Windows loader binds every
// import to the system's own DLLs, so there is nothing to hand over.
#include "host/commands/wine_handover.h"

namespace gaugehost {

std::optional<int> HandOverToWineIfNeeded(const GaugeHostOptions&, std::span<const std::string>, std::ostream&)
{
    return std::nullopt;
}

} // namespace gaugehost
