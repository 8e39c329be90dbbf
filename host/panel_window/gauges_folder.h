// Where a panel's modules are: the simulator's Gauges folder, three levels up
// from the panel folder (<sim>/Aircraft/<name>/Panel/panel.cfg ->
// <sim>/Gauges), and a module's file in it by name, whatever its case.
#pragma once

#include <optional>
#include <string>

namespace bench {

std::string DefaultGaugesFolder(const std::string& panelConfigPath);

// The file of that name in the folder, whatever its case, or null with `error`.
std::optional<std::string> FindFileNamed(const std::string& folder, const std::string& name, std::string& error);

// The file for `module` ("torvik" or "torvik.gau"), or null with `error`.
std::optional<std::string> FindModuleFile(const std::string& folder, const std::string& module, std::string& error);

} // namespace bench
