// Modules from anyone: a gauge built on a C runtime imports dozens of system
// functions, while the Linux gaugehost stands in for one. Where a module (or any
// module a panel places) imports what the host has no stand-in for, the
// Linux gaugehost runs the same command line with gaugehost.exe under Wine,
// which binds them to Wine's implementations; where Wine cannot run, it says
// what to use instead.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "host/commands/gaugehost_options.h"

namespace gaugehost {

// Called before any command runs. None when this gaugehost runs the command
// itself (every import has a stand-in, --no-wine, or this is gaugehost.exe);
// otherwise the status to end with when the hand-over could not happen. A
// hand-over that happens does not return: the process becomes Wine's.
// `args` is the command line after the program name, handed on unchanged.
std::optional<int> HandOverToWineIfNeeded(const GaugeHostOptions& options, std::span<const std::string> args,
                                          std::ostream& err);

} // namespace gaugehost
