/*
 * Turns names from a panel.cfg into module files on disk. DefaultGaugesFolder works out the folder
 * to search from the panel.cfg's own path; FindPlacedModule tries a placement's whole name there
 * through FindModuleFile, then its parts before each period. Nothing is kept between calls, and a
 * miss comes back as null with the reason in `error`.
 */
#include "host/panel_window/gauges_folder.h"

#include <filesystem>

#include "host/panel_window/windows_path.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {

namespace fs = std::filesystem;

std::string DefaultGaugesFolder(const std::string& panelConfigPath)
{
    // Made absolute first: a bare "panel.cfg" has no parent folder for the ".." steps to climb
    // from.
    const fs::path panelFolder = fs::absolute(PathOf(panelConfigPath)).parent_path();
    const fs::path simFolder = (panelFolder / ".." / ".." / "..").lexically_normal();
    return FindFolderNamed(TextOf(simFolder), "Gauges").value_or(TextOf(simFolder / "Gauges"));
}

std::optional<std::string> FindModuleFile(const std::string& folder, const std::string& module, std::string& error)
{
    std::string ignored;
    // The name with .gau goes first, so "torvik" finds torvik.gau before a file called just
    // torvik.
    if (std::optional<std::string> file = FindFileNamed(folder, module + ".gau", ignored)) return file;
    if (std::optional<std::string> file = FindFileNamed(folder, module, error)) return file;
    // Only a plain miss is reworded to "no module", the prefix FindPlacedModule needs to go on to
    // splitting the name; another error passes unchanged and ends the search.
    if (!error.starts_with("no file") && !error.starts_with("no folder")) return std::nullopt;
    error = "no module " + module + " in " + folder;
    return std::nullopt;
}

std::optional<PlacedModule> FindPlacedModule(const std::string& folder, const GaugePlacement& placement,
                                             std::string& error)
{
    if (std::optional<std::string> file = FindModuleFile(folder, placement.Module, error)) {
        return PlacedModule{*file, placement.Gauge};
    }
    if (!placement.Gauge.empty() || !error.starts_with("no module")) return std::nullopt;
    const std::string& name = placement.Module;
    // "A.B.C" is tried as module A with gauge B.C, then as A.B with gauge C. These misses go to
    // `ignored`, so `error` still speaks of the whole name.
    for (std::size_t period = name.find('.'); period != std::string::npos; period = name.find('.', period + 1)) {
        std::string ignored;
        if (std::optional<std::string> file = FindModuleFile(folder, name.substr(0, period), ignored)) {
            return PlacedModule{*file, name.substr(period + 1)};
        }
    }
    return std::nullopt;
}

} // namespace gaugehost
