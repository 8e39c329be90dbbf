// The latest picture a page is shown, in square tiles, each knowing the draw
// that last changed it: a page that shows draw N is sent only the tiles
// changed since, so that what a frame costs to send follows what moved in
// it, not the size of the window. Nothing is encoded until asked for, and
// nothing twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/picture.h"

namespace gaugehost {

class PictureTiles {
public:
    static constexpr int TileSize = 64;

    struct Tile {
        PixelRect Rect;
        const std::string* Png; // valid until the next Update
    };

    // The picture of draw `draw`, numbered from 1 up.
    void Update(Picture picture, uint64_t draw);

    bool Empty() const { return !picture_; }
    int Width() const { return picture_ ? picture_->Width() : 0; }
    int Height() const { return picture_ ? picture_->Height() : 0; }

    // What a page that shows draw `since` lacks: the tiles changed after it;
    // the whole picture as one tile when `since` shows a picture of another
    // size, or is no draw of these (0, or one later than any drawn).
    std::vector<Tile> ChangedSince(uint64_t since, uint64_t draws);
    // The whole picture's PNG; empty before the first.
    const std::string& Png();

private:
    std::size_t TileIndex(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    PixelRect TileRect(int column, int row) const;

    std::optional<Picture> picture_;
    uint64_t sized_ = 0; // the draw that gave the picture its size
    int columns_ = 0, rows_ = 0;
    std::vector<uint64_t> changedAt_; // by tile
    std::vector<std::optional<std::string>> tilePng_;
    std::optional<std::string> png_;
};

} // namespace gaugehost
