// The platform's word that something in a folder changed: inotify on Linux
// (folder_events_linux.cpp), ReadDirectoryChangesW on Windows
// (folder_events_windows.cpp). Folders rather than files, because an editor
// saves by writing a new file and renaming it over the old one, which a
// watch on the old file would not see.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gaugehost {

struct FolderEvent {
    std::size_t Folder = 0; // index into the folders watched
    std::string Name;       // the entry's name; empty when the platform lost count and anything may have changed
};

class FolderEvents {
public:
    // Folders that cannot be watched (not there, no notification left) are
    // listed in Problems(); the rest are watched.
    explicit FolderEvents(const std::vector<std::string>& folders);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // What happened since the last call; never waits.
    std::vector<FolderEvent> Take();
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
    std::vector<std::string> problems_;
};

} // namespace gaugehost
