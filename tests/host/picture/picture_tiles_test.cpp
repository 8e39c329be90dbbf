// The tiles a page is sent of a picture: after a draw it shows, only those
// whose pixels changed since; the whole picture where it shows none of these
// draws, or one of another size.
#include <gtest/gtest.h>

#include <vector>

#include "host/picture/picture_tiles.h"
#include "host/picture/png_output.h"

namespace gaugehost {
namespace {

constexpr int Tile = PictureTiles::TileSize;

std::vector<std::vector<int>> Rects(const std::vector<PictureTiles::Tile>& tiles)
{
    std::vector<std::vector<int>> rects;
    for (const PictureTiles::Tile& tile : tiles)
        rects.push_back({tile.Rect.X, tile.Rect.Y, tile.Rect.Width, tile.Rect.Height});
    return rects;
}

// 2.5 tiles wide and 1.5 high, so that the last column and row are cut.
Picture Plain() { return Picture(Tile * 5 / 2, Tile * 3 / 2, 0x101010); }

Picture With(std::vector<std::pair<int, int>> pixels)
{
    Picture picture = Plain();
    for (auto [x, y] : pixels)
        picture.Set(x, y, 0xFF0000);
    return picture;
}

TEST(PictureTiles, SendsOnlyTheTilesChangedSinceTheDrawShown)
{
    PictureTiles tiles;
    tiles.Update(Plain(), 1);                                         // draw 1
    tiles.Update(Plain(), 2);                                         // draw 2: nothing changed
    tiles.Update(With({{Tile + 3, 5}}), 3);                           // draw 3: one pixel of the second tile
    tiles.Update(With({{Tile + 3, 5}, {2 * Tile + 1, Tile + 1}}), 4); // draw 4: and one of the last, cut tile
    const int width = Tile * 5 / 2, height = Tile * 3 / 2;
    const std::vector<int> whole{0, 0, width, height};
    const std::vector<int> second{Tile, 0, Tile, Tile};
    const std::vector<int> last{2 * Tile, Tile, width - 2 * Tile, height - Tile};
    struct Case {
        uint64_t Since;
        std::vector<std::vector<int>> Sent;
    } cases[] = {
        {0, {whole}},                              // a page that shows nothing yet
        {1, {second, last}},                       // both changes
        {2, {second, last}}, {3, {last}}, {4, {}}, // the page is up to date
        {5, {whole}},                              // a draw of another load of the module
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rects(tiles.ChangedSince(c.Since, 4)), c.Sent) << "since draw " << c.Since;
}

TEST(PictureTiles, EachTileIsThePngOfItsOwnPixels)
{
    PictureTiles tiles;
    tiles.Update(Plain(), 1);
    Picture changed = With({{Tile + 3, 5}});
    tiles.Update(changed, 2);
    const std::vector<PictureTiles::Tile> sent = tiles.ChangedSince(1, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(*sent[0].Png, EncodePng(changed.Part({Tile, 0, Tile, Tile})));
    EXPECT_EQ(tiles.Png(), EncodePng(changed));
    EXPECT_EQ(*tiles.ChangedSince(0, 2)[0].Png, EncodePng(changed));
}

TEST(PictureTiles, APictureOfAnotherSizeIsSentWhole)
{
    PictureTiles tiles;
    EXPECT_TRUE(tiles.ChangedSince(0, 0).empty()); // nothing drawn yet
    tiles.Update(Plain(), 1);
    tiles.Update(Picture(Tile, Tile, 0x101010), 2);
    EXPECT_EQ(Rects(tiles.ChangedSince(1, 2)), (std::vector<std::vector<int>>{{0, 0, Tile, Tile}}));
    tiles.Update(Picture(Tile, Tile, 0x202020), 3);
    EXPECT_EQ(Rects(tiles.ChangedSince(2, 3)), (std::vector<std::vector<int>>{{0, 0, Tile, Tile}}));
    EXPECT_TRUE(tiles.ChangedSince(3, 3).empty());
}

} // namespace
} // namespace gaugehost
