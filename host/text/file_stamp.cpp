/*
 * Pairs a file's size with its modification time; the overload for a path builds a directory entry
 * and leaves the reading to the other.
 */
#include "host/text/file_stamp.h"

#include <system_error>

#include "host/text/path_text.h"

namespace gaugehost {

std::optional<FileStamp> FileStampOf(const std::filesystem::directory_entry& entry)
{
    // With an error code, a file that vanished since it was listed gives none instead of an
    // exception.
    std::error_code error;
    const std::uintmax_t size = entry.file_size(error);
    if (error) return std::nullopt;
    const std::filesystem::file_time_type time = entry.last_write_time(error);
    if (error) return std::nullopt;
    return FileStamp{.Size = size, .Time = time.time_since_epoch().count()};
}

std::optional<FileStamp> FileStampOf(const std::string& path)
{
    std::error_code error;
    const std::filesystem::directory_entry entry(PathOf(path), error);
    if (error) return std::nullopt;
    return FileStampOf(entry);
}

} // namespace gaugehost
