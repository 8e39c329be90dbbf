// What says a file is unchanged since it was last read: its size and its
// modification time. Whatever keeps something found in a file (the Gauges
// folder's catalog, a module's own checks) keeps it under this, and looks
// again once it differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gaugehost {

struct FileStamp {
    std::uintmax_t Size = 0;
    std::int64_t Time = 0; // the modification time, in the file system's own ticks
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a folder's entry as listed; none where it cannot be read.
std::optional<FileStamp> FileStampOf(const std::filesystem::directory_entry& entry);
// The stamp of the file at `path`, a name as UTF-8; none where there is no such file.
std::optional<FileStamp> FileStampOf(const std::string& path);

} // namespace gaugehost
