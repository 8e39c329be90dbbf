/*
 * Walks a path part by part through the folders on disk, taking at each step the entry whose name
 * matches as Windows would match it. PathParts cuts the text at either separator, FindEntry reads
 * one folder and picks an entry, and FindFileNamed makes each entry found the folder of the next
 * lookup. The result therefore carries the spelling on disk, not the caller's.
 */
#include "host/panel_window/windows_path.h"

#include <filesystem>
#include <vector>

#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

enum class Kind { File, Folder };

// An entry whose type cannot be read counts as not of the kind, so FindEntry passes over it.
bool IsKind(const fs::directory_entry& entry, Kind kind)
{
    std::error_code ignored;
    return kind == Kind::Folder ? entry.is_directory(ignored) : entry.is_regular_file(ignored);
}

// The entry of that name and kind in `folder`: the one spelled so where
// there is one (a Linux folder may hold both panel.bmp and PANEL.BMP), else
// the first by name that matches whatever its case. Null with `error`.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& name, Kind kind, std::string& error)
{
    std::error_code problem;
    fs::directory_iterator entries(folder, problem);
    if (problem) {
        error = "cannot read the folder " + TextOf(folder) + ": " + problem.message();
        return std::nullopt;
    }
    std::optional<fs::path> found;
    for (const fs::directory_entry& entry : entries) {
        const std::string entryName = TextOf(entry.path().filename());
        if (!SameWindowsName(entryName, name) || !IsKind(entry, kind)) continue;
        if (entryName == name) return entry.path();
        // A folder is listed in no fixed order, so the smallest name is kept to give the same
        // answer each time: for panel.bmp, PANEL.BMP wins over Panel.bmp, as capitals sort first.
        if (!found || entryName < TextOf(found->filename())) found = entry.path();
    }
    if (!found) error = std::string(kind == Kind::Folder ? "no folder " : "no file ") + name + " in " + TextOf(folder);
    return found;
}

std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // The added separator ends the last part. Empty parts and "." are dropped, so
    // "Bitmaps\.\\panel.bmp" gives Bitmaps and panel.bmp.
    for (const char c : path + '/') {
        if (c != '/' && c != '\\') {
            part += c;
        } else if (!part.empty()) {
            if (part != ".") parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

} // namespace

std::optional<std::string> FindFileNamed(const std::string& folder, const std::string& path, std::string& error)
{
    const std::vector<std::string> parts = PathParts(path);
    if (parts.empty()) {
        error = "no file named";
        return std::nullopt;
    }
    fs::path found = PathOf(folder);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // A folder's listing has no ".." entry, so FindEntry could not find this step.
        if (parts[i] == ".." && !last) {
            found /= "..";
            continue;
        }
        const std::optional<fs::path> entry = FindEntry(found, parts[i], last ? Kind::File : Kind::Folder, error);
        if (!entry) return std::nullopt;
        found = *entry;
    }
    return TextOf(found);
}

std::optional<std::string> FindFolderNamed(const std::string& folder, const std::string& name)
{
    // A caller here learns only that there is no such folder, not why.
    std::string ignored;
    const std::optional<fs::path> found = FindEntry(PathOf(folder), name, Kind::Folder, ignored);
    return found ? std::optional(TextOf(*found)) : std::nullopt;
}

} // namespace gaugehost
