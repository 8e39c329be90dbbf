#include "host/commands/module_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/panel_window/panel_folder.h"
#include "host/text/windows_name.h"

namespace gaugehost {

std::string UnreadableModuleFile(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path file(path);
    const bool folder = std::filesystem::is_directory(path, ignored);
    std::string noPanel;
    const bool panel =
        folder ? FindPanel(path, "", noPanel).has_value()
               : SameWindowsName(file.extension().string(), ".cfg") && std::filesystem::is_regular_file(path, ignored);
    if (panel) {
        return path + " is " + (folder ? "a panel's folder" : "a panel configuration") +
               ", not a gauge module; 'gaugehost panel " + path + "' draws it, 'gaugehost serve " + path +
               "' shows it live";
    }
    if (folder) return NotAPanelOrModule(path, "a folder, not a gauge module");
    if (!std::ifstream(path, std::ios::binary)) return "cannot read " + path + ": " + std::strerror(errno);
    return "";
}

} // namespace gaugehost
