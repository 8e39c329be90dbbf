/*
 * Writes a file whole or not at all. The bytes go to a new file, the path with ".lock" added, are
 * flushed to the disk, and only then does that file take the real name. Because creating it fails
 * when it is already there, the same file keeps two saves of one path apart. CreateFileContents
 * and ReplaceFileContents share these steps and differ in the last: one refuses a name that is
 * taken, the other replaces what is there.
 */
#include "host/panel_edit/file_replace.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include "host/text/path_text.h"
#include "host/text/windows_error.h"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gaugehost {
namespace {

// Each platform's three steps. WrittenLock answers "" once `lock` is new
// and holds `bytes` on the disk, else what failed, and sets `taken` where
// the lock was there already.
std::string WrittenLock(const std::string& lock, std::string_view bytes, const std::string& path, bool& taken);
void Remove(const std::string& file);
std::string MoveOver(const std::string& from, const std::string& to);
// As MoveOver, but where `to` is there already, whenever it came, fails
// with `existed` set.
std::string MoveToNew(const std::string& from, const std::string& to, bool& existed);

#ifdef _WIN32
std::string SystemError(DWORD code) { return WindowsErrorMessage(code); }

std::string WrittenLock(const std::string& lock, std::string_view bytes, const std::string&, bool& taken)
{
    // CREATE_NEW makes the test for an existing lock and its creation one step, so two saves can't
    // both get it. The share mode 0 keeps others from opening the file while it is written.
    const HANDLE file =
        CreateFileW(WideText(lock).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        taken = GetLastError() == ERROR_FILE_EXISTS;
        return SystemError(GetLastError());
    }
    std::string error;
    while (!bytes.empty() && error.empty()) {
        // WriteFile takes a 32-bit count, so the bytes go in pieces of at most 1 MiB: 2.5 MiB
        // takes three writes if each is complete.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) error = SystemError(GetLastError());
        bytes.remove_prefix(written);
    }
    // Flushed before the caller moves the file, so that the real name doesn't come to stand for
    // bytes that are not on the disk yet.
    if (error.empty() && !FlushFileBuffers(file)) error = SystemError(GetLastError());
    CloseHandle(file);
    return error;
}

void Remove(const std::string& file) { DeleteFileW(WideText(file).c_str()); }

std::string MoveOver(const std::string& from, const std::string& to)
{
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return "";
    return SystemError(GetLastError());
}

std::string MoveToNew(const std::string& from, const std::string& to, bool& existed)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is taken, which is what sets
    // it apart from MoveOver.
    if (MoveFileExW(WideText(from).c_str(), WideText(to).c_str(), MOVEFILE_WRITE_THROUGH)) return "";
    const DWORD error = GetLastError();
    existed = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return SystemError(error);
}
#else
std::string SystemError(int code) { return std::strerror(code); }

std::string WrittenLock(const std::string& lock, std::string_view bytes, const std::string& path, bool& taken)
{
    // O_EXCL with O_CREAT fails with EEXIST if the name is there, so only one save can make the
    // lock.
    const int file = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        taken = errno == EEXIST;
        return SystemError(errno);
    }
    // The file keeps who may read and write it.
    struct stat old {};
    // Set with fchmod because the umask cuts the mode given to open. When a new file is being
    // made, stat finds nothing and the mode from open stands.
    if (stat(path.c_str(), &old) == 0) fchmod(file, old.st_mode & 07777);
    std::string error;
    while (!bytes.empty() && error.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        // A write broken off by a signal (EINTR) sets no error and removes no bytes, so the loop
        // tries it again. A short write goes on with the rest.
        if (written < 0 && errno != EINTR) error = SystemError(errno);
        if (written > 0) bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (error.empty() && fsync(file) != 0) error = SystemError(errno);
    // Closed whatever happened before, but a failure here is reported only if there was none
    // earlier, so the first cause is the one shown.
    if (close(file) != 0 && error.empty()) error = SystemError(errno);
    return error;
}

void Remove(const std::string& file) { unlink(file.c_str()); }

// The rename is on the disk once the folder holding both names is.
void SyncFolderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    // "a/b.cfg" gives "a", "/b.cfg" gives "/" and "b.cfg" gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    if (const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); handle >= 0) {
        fsync(handle);
        close(handle);
    }
}

std::string MoveOver(const std::string& from, const std::string& to)
{
    // rename swaps the name in one step, so a reader opening `to` gets the old file or the new
    // one, never a part of either.
    if (rename(from.c_str(), to.c_str()) != 0) return SystemError(errno);
    SyncFolderOf(to);
    return "";
}

std::string MoveToNew(const std::string& from, const std::string& to, bool& existed)
{
    // A second name for the file fails where the name is taken, in one step
    // on every file system that has links; the first name then goes.
    if (link(from.c_str(), to.c_str()) != 0) {
        existed = errno == EEXIST;
        return SystemError(errno);
    }
    unlink(from.c_str());
    SyncFolderOf(to);
    return "";
}
#endif

} // namespace

Completion CreateFileContents(const std::string& path, std::string_view bytes)
{
    const std::string lock = path + ".lock";
    bool taken = false;
    if (const std::string error = WrittenLock(lock, bytes, path, taken); !error.empty()) {
        // A lock that was there already belongs to another save and must stay. One made by this
        // call is removed, or it would block the next save.
        if (!taken) Remove(lock);
        return Refusal{500, "cannot write " + lock + ": " + error + "; " + path + " is not made"};
    }
    bool existed = false;
    if (const std::string error = MoveToNew(lock, path, existed); !error.empty()) {
        Remove(lock);
        // 409 tells the caller that the name is taken, as against 500 for a failure of the system.
        if (existed) return Refusal{409, path + " is there already, and nothing is written over it"};
        return Refusal{500, "cannot make " + path + " from " + lock + ": " + error};
    }
    return Done{};
}

Completion ReplaceFileContents(const std::string& path, std::string_view bytes, const BeforeReplace& beforeReplace)
{
    const std::string lock = path + ".lock";
    bool taken = false;
    if (const std::string error = WrittenLock(lock, bytes, path, taken); !error.empty()) {
        if (taken) {
            return Refusal{500, "cannot save " + path + ": " + lock +
                                    " exists, so another save of it is running or one was cut short; remove " + lock +
                                    " if none is running"};
        }
        Remove(lock);
        return Refusal{500, "cannot write " + lock + ": " + error + "; " + path + " is as it was"};
    }
    // Asked once the new bytes are on the disk and before the old file is touched, the last point
    // where stopping costs nothing. An empty function counts as a yes.
    if (beforeReplace && !beforeReplace()) {
        Remove(lock);
        return Refusal{500, "the save of " + path + " was stopped before the file was replaced; it is as it was"};
    }
    if (const std::string error = MoveOver(lock, path); !error.empty()) {
        // The old file still has its name when the move fails, so dropping the lock is all the
        // clearing up needed.
        Remove(lock);
        return Refusal{500, "cannot replace " + path + " with " + lock + ": " + error + "; " + path + " is as it was"};
    }
    return Done{};
}

} // namespace gaugehost
