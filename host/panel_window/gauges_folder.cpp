#include "host/panel_window/gauges_folder.h"

#include <filesystem>

#include "host/text/windows_name.h"

namespace bench {

namespace fs = std::filesystem;

std::string DefaultGaugesFolder(const std::string& panelConfigPath)
{
    const fs::path panelFolder = fs::absolute(fs::path(panelConfigPath)).parent_path();
    return (panelFolder / ".." / ".." / ".." / "Gauges").lexically_normal().string();
}

std::optional<std::string> FindFileNamed(const std::string& folder, const std::string& name, std::string& error)
{
    std::error_code problem;
    fs::directory_iterator entries(folder, problem);
    if (problem) {
        error = "cannot read the folder " + folder + ": " + problem.message();
        return std::nullopt;
    }
    for (const fs::directory_entry& entry : entries) {
        if (SameWindowsName(entry.path().filename().string(), name) && entry.is_regular_file(problem)) {
            return entry.path().string();
        }
    }
    error = "no file " + name + " in " + folder;
    return std::nullopt;
}

std::optional<std::string> FindModuleFile(const std::string& folder, const std::string& module, std::string& error)
{
    std::string ignored;
    if (std::optional<std::string> file = FindFileNamed(folder, module + ".gau", ignored)) return file;
    if (std::optional<std::string> file = FindFileNamed(folder, module, error)) return file;
    if (!error.starts_with("no file")) return std::nullopt;
    error = "no module " + module + " in " + folder;
    return std::nullopt;
}

} // namespace bench
