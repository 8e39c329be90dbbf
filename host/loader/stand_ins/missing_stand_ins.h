// What keeps a module off this host: the functions it imports that no
// stand-in answers, read from the file before anything is loaded. A module
// that needs them runs on a real Windows loader (gaugehost.exe) instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/loader/loaded_module.h"

namespace gaugehost {

// Empty when every import has a stand-in; null with `error` for a file the
// loader could not read at all (which the load then reports in its words).
std::optional<std::vector<ImportName>> ImportsWithoutStandIn(const std::string& path, std::string& error);

} // namespace gaugehost
