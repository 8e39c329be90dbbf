/*
 * Lists the files a panel depends on, starting with the panel.cfg and going through its windows in
 * order, each background before that window's gauge modules. A file that can't be found is listed
 * under the path where it would be expected, so the search errors are dropped.
 */
#include "host/panel_window/panel_files.h"

#include <algorithm>
#include <filesystem>

#include "host/panel_window/gauges_folder.h"
#include "host/panel_window/windows_path.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

void AddOnce(std::vector<std::string>& files, std::string file)
{
    // Paths are compared as exact text, and the first one seen keeps its place.
    if (std::ranges::find(files, file) == files.end()) files.push_back(std::move(file));
}

std::string ModuleFileName(const std::string& module)
{
    // "torvik.GAU" stays as it is and "torvik" becomes torvik.gau; a bare ".gau" is too short to
    // count as having the ending.
    const bool named = module.size() > 4 && SameWindowsName(module.substr(module.size() - 4), ".gau");
    return named ? module : module + ".gau";
}

} // namespace

std::vector<std::string> PanelFiles(const PanelConfig& config, const std::string& gaugesFolder)
{
    std::vector<std::string> files{config.Path};
    const std::string panelFolder = TextOf(PathOf(config.Path).parent_path());
    const std::string folder = panelFolder.empty() ? "." : panelFolder;
    for (const PanelWindow& window : config.Windows) {
        std::string error;
        if (!window.File.empty()) {
            std::string relative = window.File;
            // Backslashes become slashes so that the fallback path splits into folders on systems
            // where a backslash is an ordinary character.
            std::ranges::replace(relative, '\\', '/');
            AddOnce(files,
                    FindFileNamed(folder, window.File, error).value_or(TextOf(PathOf(folder) / PathOf(relative))));
        }
        for (const GaugePlacement& placement : window.Gauges) {
            const std::optional<PlacedModule> module = FindPlacedModule(gaugesFolder, placement, error);
            // The fallback takes the whole name unsplit: a missing "Glider.Compass" is listed as
            // Glider.Compass.gau.
            AddOnce(files,
                    module ? module->File : TextOf(PathOf(gaugesFolder) / PathOf(ModuleFileName(placement.Module))));
        }
    }
    return files;
}

} // namespace gaugehost
