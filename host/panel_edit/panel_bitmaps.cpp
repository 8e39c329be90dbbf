/*
 * Lists the .bmp files of a folder by reading it afresh on each call, and finds one by name in
 * that list. Names are compared without regard to case, and the match comes back in the folder's
 * own spelling.
 */
#include "host/panel_edit/panel_bitmaps.h"

#include <algorithm>
#include <filesystem>

#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

} // namespace

std::string PanelFolderOf(const std::string& panelPath)
{
    const fs::path folder = PathOf(panelPath).parent_path();
    return folder.empty() ? "." : TextOf(folder);
}

std::vector<FolderBitmap> BitmapsIn(const std::string& folder)
{
    std::vector<FolderBitmap> bitmaps;
    std::error_code error;
    // A folder that cannot be opened gives an empty list rather than an error, and an error midway
    // ends the list with what was found so far.
    for (fs::directory_iterator entry(PathOf(folder.empty() ? "." : folder), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_regular_file(error) || !SameWindowsName(TextOf(entry->path().extension()), ".bmp")) continue;
        bitmaps.push_back({TextOf(entry->path().filename()), TextOf(entry->path())});
    }
    std::ranges::sort(bitmaps, {}, [](const FolderBitmap& bitmap) { return LowerCase(bitmap.Name); });
    return bitmaps;
}

std::optional<FolderBitmap> BitmapNamed(const std::string& folder, std::string_view name)
{
    const std::vector<FolderBitmap> bitmaps = BitmapsIn(folder);
    const auto found = std::ranges::find_if(
        bitmaps, [name](const FolderBitmap& bitmap) { return SameWindowsName(bitmap.Name, name); });
    if (found == bitmaps.end()) return std::nullopt;
    return *found;
}

} // namespace gaugehost
