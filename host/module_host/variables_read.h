// Which simulator variables a gauge reads: what the checks hold a gauge's
// behaviour against, and what the workbench offers to set.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "host/module_host/panel_host.h"

namespace gaugehost {

// The ids of every variable the gauge has looked up or bound, so far.
std::set<uint32_t> VariablesRead(const PanelHost& host, const std::vector<ServiceCall>& calls);

} // namespace gaugehost
