/*
 * Keeps the latest picture with the number of the draw that last changed each tile, so that a
 * caller can fetch just what is new to it. Update compares and stamps; ChangedSince and Png encode
 * on demand and keep the result until the pixels change. Draw numbers must rise from one Update to
 * the next for the comparisons to hold.
 */
#include "host/picture/picture_tiles.h"

#include <algorithm>

#include "host/picture/png_output.h"

namespace gaugehost {

// Tiles at the right and bottom edges are cut to the picture.
PixelRect PictureTiles::TileRect(int column, int row) const
{
    return PixelRect{column * TileSize, row * TileSize, TileSize, TileSize}.Intersect(picture_->Bounds());
}

void PictureTiles::Update(Picture picture, uint64_t draw)
{
    if (!picture_ || picture_->Width() != picture.Width() || picture_->Height() != picture.Height()) {
        sized_ = draw;
        // Rounded up, so that a leftover strip narrower than a tile gets a column of its own.
        columns_ = (picture.Width() + TileSize - 1) / TileSize;
        rows_ = (picture.Height() + TileSize - 1) / TileSize;
        changedAt_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), draw);
        tilePng_.assign(changedAt_.size(), std::nullopt);
        png_.reset();
        picture_ = std::move(picture);
        return;
    }
    bool changed = false;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const PixelRect rect = TileRect(column, row);
            // Compared with the picture still held, which is why it is replaced only after the
            // loop.
            if (picture.SameIn(*picture_, rect)) continue;
            changedAt_[TileIndex(column, row)] = draw;
            tilePng_[TileIndex(column, row)].reset();
            changed = true;
        }
    }
    if (!changed) return;
    png_.reset();
    picture_ = std::move(picture);
}

std::vector<PictureTiles::Tile> PictureTiles::ChangedSince(uint64_t since, uint64_t draws)
{
    if (!picture_) return {};
    // Tile stamps mean nothing for a picture of another size or a draw not yet reached, so the
    // whole picture is sent.
    if (since < sized_ || since > draws) return {{picture_->Bounds(), &Png()}};
    std::vector<Tile> tiles;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const std::size_t index = TileIndex(column, row);
            // A tile changed at draw 7 is sent to a caller that has 6, but not to one that has 7.
            if (changedAt_[index] <= since) continue;
            const PixelRect rect = TileRect(column, row);
            if (!tilePng_[index]) tilePng_[index] = EncodePng(picture_->Part(rect));
            // The pointer leads into the cache, so it must be used before the next Update.
            tiles.push_back({rect, &*tilePng_[index]});
        }
    }
    return tiles;
}

const std::string& PictureTiles::Png()
{
    // Gives the returned reference something lasting to refer to before the first picture.
    static const std::string none;
    if (!picture_) return none;
    if (!png_) png_ = EncodePng(*picture_);
    return *png_;
}

} // namespace gaugehost
