/*
 * Turns folder events into a list of files whose bytes really differ. The constructor reads each
 * file once and watches each distinct folder; Changed collects events, waits out the quiet time
 * across calls, then rereads the files and compares. Changed and Expect share the file list under
 * one mutex.
 */
#include "host/file_watch/file_watcher.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// An empty file gives an empty string, not null, so emptied and missing stay distinct.
std::optional<std::string> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A bare "panel.cfg" has no parent path; "." gives the folder scan and the watch something to
// open.
fs::path FolderOf(const std::string& file)
{
    const fs::path folder = PathOf(file).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

} // namespace

// The exact name wins over one in another case. A folder that cannot be opened yields no entries,
// hence null.
std::optional<std::string> ReadFileAnyCase(const std::string& path)
{
    std::error_code error;
    if (fs::is_regular_file(PathOf(path), error)) return ReadFile(PathOf(path));
    const std::string name = TextOf(PathOf(path).filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(path), error)) {
        if (SameWindowsName(TextOf(entry.path().filename()), name) && entry.is_regular_file(error))
            return ReadFile(entry.path());
    }
    return std::nullopt;
}

FileWatcher::FileWatcher(const std::vector<std::string>& files)
{
    std::vector<std::string> folders;
    for (const std::string& file : files) {
        // Files a/x, b/y, a/z give folders {a, b} and indexes 0, 1, 0, which the events' Folder
        // refers back to.
        const std::string folder = TextOf(FolderOf(file));
        std::size_t index = 0;
        while (index < folders.size() && folders[index] != folder)
            ++index;
        if (index == folders.size()) folders.push_back(folder);
        files_.push_back({.Path = file,
                          .Folder = index,
                          .Name = TextOf(PathOf(file).filename()),
                          .Seen = ReadFileAnyCase(file),
                          .Expected = std::nullopt});
    }
    events_.emplace(folders);
}

std::vector<std::string> FileWatcher::Changed()
{
    const std::lock_guard lock(mutex_);
    for (const FolderEvent& event : events_->Take()) {
        for (const Watched& file : files_) {
            if (file.Folder == event.Folder && (event.Name.empty() || SameWindowsName(file.Name, event.Name))) {
                pending_ = true;
                lastEvent_ = Clock::now();
            }
        }
    }
    std::vector<std::string> changed;
    // Events taken at 0 and 100 ms are compared from 250 ms on.
    if (!pending_ || Clock::now() - lastEvent_ < QuietTime) return changed;
    pending_ = false;
    for (Watched& file : files_) {
        std::optional<std::string> now = ReadFileAnyCase(file.Path);
        if (now == file.Seen) continue;
        // Only bytes this program said it writes; a file gone is never its own.
        const bool ours = file.Expected && now == file.Expected;
        file.Seen = std::move(now);
        // An expectation serves for one change, matching or not.
        file.Expected.reset();
        if (!ours) changed.push_back(file.Path);
    }
    return changed;
}

// Call it before writing, with the path exactly as the constructor got it; another spelling
// matches nothing.
void FileWatcher::Expect(const std::string& file, const std::string& bytes)
{
    const std::lock_guard lock(mutex_);
    for (Watched& watched : files_) {
        if (watched.Path == file) watched.Expected = bytes;
    }
}

} // namespace gaugehost
