/*
 * Explains why a path cannot be opened as a module, or returns an empty string when it can.
 */
#include "host/commands/module_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace gaugehost {

std::string UnreadableModuleFile(const std::string& path)
{
    std::error_code ignored;
    // Asked first, since on Linux opening a directory for reading can succeed.
    if (std::filesystem::is_directory(path, ignored)) return path + " is a directory, not a gauge module";
    if (!std::ifstream(path, std::ios::binary)) return "cannot read " + path + ": " + std::strerror(errno);
    return "";
}

} // namespace gaugehost
