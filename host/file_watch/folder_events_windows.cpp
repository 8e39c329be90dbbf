/*
 * Keeps one asynchronous directory read outstanding per folder and polls it without waiting. The
 * constructor opens the folders and asks for the first read; Take collects the finished ones and
 * asks again. A folder that fails to open or start goes to the problems list instead, so each
 * entry carries its own index into the caller's list.
 */
#include <windows.h>

#include <vector>

#include "host/file_watch/folder_events.h"
#include "host/text/path_text.h"
#include "host/text/windows_error.h"

namespace gaugehost {
namespace {

// One folder's outstanding ReadDirectoryChangesW, polled through its event.
struct WatchedFolder {
    std::size_t Index = 0;
    HANDLE Folder = INVALID_HANDLE_VALUE;
    // The system writes to Overlapped and Buffer while a read is outstanding, so their addresses
    // must not change; holding each WatchedFolder by unique_ptr keeps them fixed as the vector
    // grows.
    OVERLAPPED Overlapped{};
    // ReadDirectoryChangesW requires a DWORD-aligned buffer.
    alignas(DWORD) char Buffer[16 * 1024];

    bool Ask()
    {
        constexpr DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                  FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_CREATION;
        ResetEvent(Overlapped.hEvent);
        return ReadDirectoryChangesW(Folder, Buffer, sizeof Buffer, FALSE, changes, nullptr, &Overlapped, nullptr) != 0;
    }
};

} // namespace

struct FolderEvents::Platform {
    std::vector<std::unique_ptr<WatchedFolder>> Folders;
};

FolderEvents::FolderEvents(const std::vector<std::string>& folders) : platform_(std::make_unique<Platform>())
{
    for (std::size_t index = 0; index < folders.size(); ++index) {
        auto watched = std::make_unique<WatchedFolder>();
        watched->Index = index;
        // Opening a folder needs the backup flag, and the sharing flags let other programs go on
        // writing, renaming and deleting.
        watched->Folder = CreateFileW(WideText(folders[index]).c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (watched->Folder == INVALID_HANDLE_VALUE) {
            problems_.push_back("cannot watch " + folders[index] + ": " + WindowsErrorMessage(GetLastError()));
            continue;
        }
        watched->Overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (watched->Overlapped.hEvent == nullptr || !watched->Ask()) {
            problems_.push_back("cannot watch " + folders[index] + ": " + WindowsErrorMessage(GetLastError()));
            if (watched->Overlapped.hEvent != nullptr) CloseHandle(watched->Overlapped.hEvent);
            CloseHandle(watched->Folder);
            continue;
        }
        platform_->Folders.push_back(std::move(watched));
    }
}

FolderEvents::~FolderEvents()
{
    for (const auto& watched : platform_->Folders) {
        CancelIo(watched->Folder);
        DWORD ignored = 0;
        // Waits until the system is done with Buffer and Overlapped, before the handles are closed
        // and the memory is freed.
        GetOverlappedResult(watched->Folder, &watched->Overlapped, &ignored, TRUE);
        CloseHandle(watched->Overlapped.hEvent);
        CloseHandle(watched->Folder);
    }
}

std::vector<FolderEvent> FolderEvents::Take()
{
    std::vector<FolderEvent> events;
    for (const auto& watched : platform_->Folders) {
        DWORD length = 0;
        if (!GetOverlappedResult(watched->Folder, &watched->Overlapped, &length, FALSE)) {
            // Nothing has happened in this folder yet; its read stays outstanding.
            if (GetLastError() == ERROR_IO_INCOMPLETE) continue;
            length = 0; // the buffer overflowed, or the read failed: anything may have changed
        }
        if (length == 0) events.push_back({watched->Index, ""});
        for (DWORD at = 0; length != 0 && at + sizeof(FILE_NOTIFY_INFORMATION) <= length;) {
            const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(watched->Buffer + at);
            // FileNameLength counts bytes and the name has no terminator: 18 bytes are the 9
            // characters of panel.cfg.
            events.push_back({watched->Index,
                              Utf8Text(std::wstring_view(entry->FileName, entry->FileNameLength / sizeof(wchar_t)))});
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
        // Only after the names are copied out, since the new read reuses Buffer.
        watched->Ask();
    }
    return events;
}

} // namespace gaugehost
