// The system functions a module may import, as the host provides them: same
// calling convention, same return conventions as the Windows originals, and a
// fault (see module_fault.h) for anything those originals would not do.
#pragma once

#include <span>

#include "host/loader/pe/pe_image.h"

namespace gaugehost {

// USER32!wsprintfA, the one system function the modules import; the loader
// binds imports to these.
std::span<const StandIn> WindowsStandIns();

} // namespace gaugehost
