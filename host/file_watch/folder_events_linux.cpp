/*
 * Watches the folders through a single inotify descriptor. The constructor maps each watch to its
 * folder's index, and Take reads the queue until nothing is left, translating each record through
 * that map. If inotify cannot start, the descriptor stays negative, the reason is in Problems()
 * and Take returns no events.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "host/file_watch/folder_events.h"

namespace gaugehost {

struct FolderEvents::Platform {
    int Descriptor = -1;
    std::map<int, std::size_t> Folders; // watch descriptor -> folder index
};

FolderEvents::FolderEvents(const std::vector<std::string>& folders) : platform_(std::make_unique<Platform>())
{
    // Non-blocking, so that Take's last read fails instead of waiting; close-on-exec, so that
    // programs started from here do not inherit the descriptor.
    platform_->Descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (platform_->Descriptor < 0) {
        problems_.push_back(std::string("cannot watch files: ") + std::strerror(errno));
        return;
    }
    // A save by rename arrives as IN_MOVED_TO, one in place as IN_CLOSE_WRITE
    // (IN_MODIFY too, for a writer that keeps the file open).
    constexpr uint32_t changes =
        IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        const int watch = inotify_add_watch(platform_->Descriptor, folders[index].c_str(), changes | IN_ONLYDIR);
        if (watch < 0) {
            problems_.push_back("cannot watch " + folders[index] + ": " + std::strerror(errno));
        } else {
            platform_->Folders[watch] = index;
        }
    }
}

FolderEvents::~FolderEvents()
{
    if (platform_->Descriptor >= 0) close(platform_->Descriptor);
}

std::vector<FolderEvent> FolderEvents::Take()
{
    std::vector<FolderEvent> events;
    if (platform_->Descriptor < 0) return events;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = read(platform_->Descriptor, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            // Moved on before the checks below, so that their `continue` cannot meet the same
            // record again. `len` counts the null padding after the name: "panel.cfg" has 9
            // characters but takes 16 bytes, hence strnlen further down.
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Tested before the lookup: an overflow record belongs to no watch and would be
            // dropped there.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                for (const auto& [watch, folder] : platform_->Folders)
                    events.push_back({folder, ""});
                continue;
            }
            const auto folder = platform_->Folders.find(event.wd);
            // A record without a name is about the watched folder itself. Passed on, its empty
            // name would be taken to mean that anything may have changed.
            if (folder == platform_->Folders.end() || event.len == 0) continue;
            events.push_back({folder->second, std::string(name, strnlen(name, event.len))});
        }
    }
    return events;
}

} // namespace gaugehost
