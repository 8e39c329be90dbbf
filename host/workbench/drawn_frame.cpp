#include "host/workbench/drawn_frame.h"

#include "host/text/base64_text.h"

namespace gaugehost {

void DrawnFrame::Update(Outcome<Picture> picture, const char* what)
{
    // A draw that failed is a draw too: a page waiting for the next frame
    // is told of the error in it.
    ++draws_;
    if (picture) {
        tiles_.Update(std::move(*picture), draws_);
        drawError_.clear();
    } else {
        drawError_ = std::string("cannot draw ") + what + ": " + picture.Refused().Reason;
    }
}

FramePictureDocument DrawnFrame::ChangesSince(uint64_t since)
{
    FramePictureDocument document{.Draw = draws_, .Width = tiles_.Width(), .Height = tiles_.Height(), .Tiles = {}};
    for (const PictureTiles::Tile& tile : tiles_.ChangedSince(since, draws_)) {
        document.Tiles.push_back({.X = tile.Rect.X,
                                  .Y = tile.Rect.Y,
                                  .Width = tile.Rect.Width,
                                  .Height = tile.Rect.Height,
                                  .Png = Base64Text(*tile.Png)});
    }
    return document;
}

} // namespace gaugehost
