#include "host/commands/module_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/panel_window/panel_folder.h"
#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {

std::string UnreadableModuleFile(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path file = PathOf(path);
    const std::string shown = ShownFileText(path);
    const bool folder = std::filesystem::is_directory(file, ignored);
    std::string noPanel;
    const bool panel =
        folder ? FindPanel(path, "", noPanel).has_value()
               : SameWindowsName(TextOf(file.extension()), ".cfg") && std::filesystem::is_regular_file(file, ignored);
    if (panel) {
        return shown + " is " + (folder ? "a panel's folder" : "a panel configuration") +
               ", not a gauge module; 'gaugehost panel " + shown + "' draws it, 'gaugehost serve " + shown +
               "' shows it live";
    }
    if (folder) return NotAPanelOrModule(shown, "a folder, not a gauge module");
    std::ifstream bytes(file, std::ios::binary);
    if (!bytes) return "cannot read " + shown + ": " + std::strerror(errno);
    // A picture or a text dropped on the program is no damaged module: it is
    // told what gaugehost takes. A file that begins as a Windows program does
    // is left to the loader, which says what is wrong with it.
    char start[2] = {};
    if (!bytes.read(start, sizeof start) || start[0] != 'M' || start[1] != 'Z')
        return NotAPanelOrModule(shown, "not a usable gauge module: it is not a Windows DLL");
    return "";
}

} // namespace gaugehost
