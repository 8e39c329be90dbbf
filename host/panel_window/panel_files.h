// The files a panel is read from: its panel.cfg, each window's background
// and each placed gauge's module, where they are, or, for one that is not
// there, where it would be found; for whoever watches them.
#pragma once

#include <string>
#include <vector>

#include "host/panel_config/panel_config.h"

namespace gaugehost {

std::vector<std::string> PanelFiles(const PanelConfig& config, const std::string& gaugesFolder);

} // namespace gaugehost
