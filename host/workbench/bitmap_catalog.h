// The bitmaps of a panel's folder, as the page offers them for a window's
// background: each with its size and a small picture. The files are read
// whenever asked, so that a bitmap saved meanwhile shows as it is now.
#pragma once

#include <string>

#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

// The small picture's bounds: about what a list shows of each.
inline constexpr int BitmapPictureWidth = 160;
inline constexpr int BitmapPictureHeight = 120;

class BitmapCatalog {
public:
    explicit BitmapCatalog(std::string folder) : folder_(std::move(folder)) {}

    const std::string& Folder() const { return folder_; }
    BitmapCatalogDocument Listing() const;
    // PNG bytes of bitmap `file` scaled down, in its proportions, to fit the
    // small picture's bounds (never up); 404 for a name the folder lacks,
    // 500 for a file that is no bitmap.
    Outcome<std::string> Picture(const std::string& file) const;

private:
    std::string folder_;
};

} // namespace gaugehost
