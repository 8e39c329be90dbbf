// Where a panel's modules are: the simulator's Gauges folder, three levels up
// from the panel folder (<sim>/Aircraft/<name>/Panel/panel.cfg ->
// <sim>/Gauges), and a placed gauge's module file in it by name, whatever
// its case.
#pragma once

#include <optional>
#include <string>

#include "host/panel_config/panel_config.h"

namespace gaugehost {

// The Gauges folder whatever its case; spelled Gauges where there is none.
std::string DefaultGaugesFolder(const std::string& panelConfigPath);

// The file for `module` ("torvik" or "torvik.gau"), or null with `error`.
std::optional<std::string> FindModuleFile(const std::string& folder, const std::string& module, std::string& error);

struct PlacedModule {
    std::string File;
    std::string Gauge; // empty: the module's first
};

// The module and gauge a placement names: MODULE!GAUGE as written; a NAME
// alone, as the first version writes them, is the module NAME where there is
// one (periods and all: Glider.Compass.gau), else MODULE.GAUGE split at the
// first period after which MODULE is there (Glider.gau, gauge Compass).
std::optional<PlacedModule> FindPlacedModule(const std::string& folder, const GaugePlacement& placement,
                                             std::string& error);

} // namespace gaugehost
