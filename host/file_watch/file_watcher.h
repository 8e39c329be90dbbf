// Files watched for changes made by other programs: a builder saving the
// panel.cfg in a text editor, a gauge author rebuilding a module. A change
// counts once a burst of writes has been quiet for a while (a save often
// writes in steps), and only when the file's bytes differ from what was last
// seen, so that a touch, or this program's own save (see Expect), is none.
// Names match whatever their case, as the panel's files are found; a file
// not there yet is watched too, so that one dropped in later is a change.
// Its calls may come from any thread.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/file_watch/folder_events.h"

namespace gaugehost {

class FileWatcher {
public:
    // How long a burst of writes must be quiet before the files are compared.
    static constexpr std::chrono::milliseconds QuietTime{150};

    explicit FileWatcher(const std::vector<std::string>& files);

    // The files whose bytes changed, once the writes to them have been quiet
    // for QuietTime; empty otherwise. Never waits: call it often.
    std::vector<std::string> Changed();
    // This program is about to write `bytes` to `file`: that is no change
    // made elsewhere.
    void Expect(const std::string& file, const std::string& bytes);
    // Folders that could not be watched, for the user.
    const std::vector<std::string>& Problems() const { return events_->Problems(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Watched {
        std::string Path;
        std::size_t Folder = 0;
        std::string Name;
        std::optional<std::string> Seen; // the bytes last seen; null: no such file
        std::optional<std::string> Expected;
    };

    std::mutex mutex_;
    std::vector<Watched> files_;
    std::optional<FolderEvents> events_;
    bool pending_ = false;
    Clock::time_point lastEvent_;
};

// The file's bytes, its name found whatever its case where the path as
// given is not there; null when there is none.
std::optional<std::string> ReadFileAnyCase(const std::string& path);

} // namespace gaugehost
