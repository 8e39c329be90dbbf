/*
 * Reads a whole file in binary into one string; a folder or a file that does not open gives null,
 * with the reason in `why`.
 */
#include "host/text/file_bytes.h"
#include "host/text/path_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>

namespace gaugehost {

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& why)
{
    // A query that fails counts as no folder, and the open below then finds the reason.
    std::error_code ignored;
    // A folder opens as a stream on Linux and fails only at the first read.
    if (std::filesystem::is_directory(PathOf(path), ignored)) {
        why = "it is a folder";
        return std::nullopt;
    }
    // Cleared so that a code left by an earlier call is not reported as this file's reason.
    errno = 0;
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file) {
        why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return std::nullopt;
    }
    std::ostringstream bytes;
    try {
        bytes << file.rdbuf();
    } catch (const std::ios_base::failure&) {
        why = errno != 0 ? std::strerror(errno) : "it cannot be read";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

} // namespace gaugehost
