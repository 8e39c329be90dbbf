/*
 * Lists a folder's bitmaps with their sizes, and renders one of them as a PNG reduced to fit a
 * preview. Both go through the same BMP reader but treat its failure differently: the listing
 * keeps the entry, with the problem in place of the size, while a request for the picture is
 * refused.
 */
#include "host/workbench/bitmap_catalog.h"

#include <algorithm>

#include "host/panel_edit/panel_bitmaps.h"
#include "host/picture/picture.h"
#include "host/picture/png_output.h"
#include "host/resources/bmp_file.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

// A negative height in a DIB marks rows stored from the top down; the count is its magnitude.
int Rows(const Dib& dib) { return dib.Height < 0 ? -dib.Height : dib.Height; }

} // namespace

BitmapCatalogDocument BitmapCatalog::Listing() const
{
    BitmapCatalogDocument document{.Folder = folder_, .Bitmaps = {}};
    for (const FolderBitmap& bitmap : BitmapsIn(folder_)) {
        std::string error;
        const std::optional<Dib> dib = ReadBmpFile(bitmap.Path, error);
        document.Bitmaps.push_back({.File = bitmap.Name,
                                    .Width = dib ? std::optional(dib->Width) : std::nullopt,
                                    .Height = dib ? std::optional(Rows(*dib)) : std::nullopt,
                                    .Problem = dib ? std::nullopt : std::optional(error)});
    }
    return document;
}

Outcome<std::string> BitmapCatalog::Picture(const std::string& file) const
{
    const std::optional<FolderBitmap> bitmap = BitmapNamed(folder_, file);
    // 404 means the folder has no such bitmap, 500 below that it has one which could not be read.
    if (!bitmap) return Refusal{404, ShownFileText(folder_) + " has no bitmap \"" + ShownFileText(file) + "\""};
    std::string error;
    const std::optional<Dib> dib = ReadBmpFile(bitmap->Path, error);
    if (!dib) return Refusal{500, error};
    const int rows = Rows(*dib);
    // The larger of the two reductions, so that both sides fit.
    const double scale = std::min({1.0, static_cast<double>(BitmapPictureWidth) / std::max(dib->Width, 1),
                                   static_cast<double>(BitmapPictureHeight) / std::max(rows, 1)});
    // At least one pixel each way, as the cast rounds down: 5 rows at a scale of 0.1 would give 0.
    // The 1.0 in the minimum above keeps a small bitmap from being enlarged.
    gaugehost::Picture picture(std::max(1, static_cast<int>(dib->Width * scale)),
                               std::max(1, static_cast<int>(rows * scale)));
    picture.DrawDibScaled(*dib, picture.Bounds());
    return EncodePng(picture);
}

} // namespace gaugehost
