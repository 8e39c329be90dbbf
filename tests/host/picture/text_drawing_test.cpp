// Font choice, line placement and glyph drawing, on small pictures.
#include <gtest/gtest.h>

#include <string>

#include "host/picture/font_choice.h"
#include "host/picture/text_layout.h"
#include "host/picture/truetype_font.h"

namespace gaugehost {
namespace {

// The tests follow a line of text from font choice to pixels: a face name and weight become a file
// name, a measured line and its box become a pen position and clip, and glyphs are blended into a
// small Picture. Font choice and placement are checked as plain tables and need no font on disk.
// The LiberationSans tests load a real font file anew before each test, then measure and draw with
// it. The last two tests cover what drawing rests on, the reading of ANSI bytes and the colour
// order and bounds of a Picture.
TEST(FontFileFor, MapsWindowsFacesToTheirMetricTwins)
{
    // Weight 500 still gives the regular file and 600 the bold one, and 0 counts as regular. Faces
    // match whatever their case but only as whole names: "Courier" is not taken for "Courier New"
    // and falls back to the sans font, as unknown and empty names do.
    const struct {
        const char* Face;
        uint32_t Weight;
        const char* File;
    } cases[] = {
        {"Arial", 400, "LiberationSans-Regular.ttf"},
        {"Arial", 700, "LiberationSans-Bold.ttf"},
        {"ARIAL", 0, "LiberationSans-Regular.ttf"},
        {"Courier New", 400, "LiberationMono-Regular.ttf"},
        {"courier new", 900, "LiberationMono-Bold.ttf"},
        {"Times New Roman", 600, "LiberationSerif-Bold.ttf"},
        {"Arial Narrow", 500, "LiberationSansNarrow-Regular.ttf"},
        {"Wingdings", 400, "LiberationSans-Regular.ttf"},
        {"", 400, "LiberationSans-Regular.ttf"},
        {"Courier", 400, "LiberationSans-Regular.ttf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontFileFor(c.Face, c.Weight), c.File) << '"' << c.Face << "\" " << c.Weight;
    }
}

TEST(FontFileFor, NamesTheWindowsFontsWhereTheyServe)
{
    // With the third argument true the same choice gives Windows file names. The fallback keeps
    // the weight, so an unknown face at 700 becomes bold Arial.
    EXPECT_EQ(FontFileFor("Courier New", 400, true), "cour.ttf");
    EXPECT_EQ(FontFileFor("arial narrow", 700, true), "arialnb.ttf");
    EXPECT_EQ(FontFileFor("Wingdings", 700, true), "arialbd.ttf");
}

TEST(PlaceLine, FollowsTheDrawTextFlags)
{
    using namespace text_layout;
    const PixelRect box{10, 20, 100, 30};
    const LineMetrics line{40, 16, 4}; // 20 high
    // From the left, X is 10; centred it is 10 + (100 - 40) / 2 = 40, and on the right 10 + 100 -
    // 40 = 70. The baseline at the top is 20 + 16 = 36, in the middle 20 + (30 - 20) / 2 + 16 =
    // 41, and at the bottom 20 + 30 - 4 = 46.
    const struct {
        const char* Name;
        uint32_t Layout;
        int X, Baseline;
    } cases[] = {
        {"left top", 0, 10, 36},
        {"centred one line", Centre | VerticalCentre | SingleLine, 40, 41},
        {"right bottom", Right | Bottom | SingleLine, 70, 46},
        {"vertical flags need a single line", Centre | VerticalCentre, 40, 36},
        {"bottom needs a single line", Bottom, 10, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TextPlacement place = PlaceLine(box, line, c.Layout);
        EXPECT_EQ(place.X, c.X);
        EXPECT_EQ(place.Baseline, c.Baseline);
        EXPECT_EQ(place.Clip.X, box.X);
        EXPECT_EQ(place.Clip.Width, box.Width);
    }
    // 10 + (100 - 140) / 2 = -10: the negative slack is halved, not held at zero.
    const TextPlacement wide = PlaceLine(box, {140, 16, 4}, Centre | SingleLine);
    EXPECT_EQ(wide.X, -10) << "a line wider than its box overhangs both sides";
    const TextPlacement free = PlaceLine(box, line, NoClip);
    EXPECT_TRUE(free.Clip.Contains(-1000, -1000) && free.Clip.Contains(5000, 5000));
}

class LiberationSans : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        font = TrueTypeFont::LoadFile(DefaultFontFolder().Directory + "/LiberationSans-Regular.ttf", error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the font
        // without checking it for null.
        ASSERT_NE(font, nullptr) << error;
    }
    std::unique_ptr<TrueTypeFont> font;
};

TEST_F(LiberationSans, MeasuresLikeArialWithTheCellAsHeight)
{
    const LineMetrics digits = font->Measure("250", 20);
    EXPECT_EQ(digits.Ascent + digits.Descent, 20);
    // 20 * 1854 / 2288 is about 16.2, which gives 16 and leaves 4 for the descent.
    EXPECT_EQ(digits.Ascent, 16); // 1854 of 2288 units above the baseline
    EXPECT_EQ(digits.Width, 3 * font->Measure("0", 20).Width) << "digits share one advance";
    EXPECT_GT(font->Measure("250 ", 20).Width, digits.Width) << "a trailing space takes room";
    EXPECT_EQ(font->Measure("", 20).Width, 0);
}

TEST_F(LiberationSans, DrawsOnlyInsideTheClip)
{
    Picture picture(60, 30, 0x000000);
    const PixelRect clip{10, 5, 20, 20};
    // The line starts at x = 0, left of the clip, and runs on past its right edge at 30, so both
    // sides have something to cut.
    font->DrawLine(picture, "88888888", 20, 0, 21, 0xFFFFFF, clip);
    int inside = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.At(x, y) == 0) continue;
            ASSERT_TRUE(clip.Contains(x, y)) << x << "," << y;
            ++inside;
        }
    }
    // Without this, a font that draws nothing would pass the loop above.
    EXPECT_GT(inside, 40);
}

TEST_F(LiberationSans, BlendsTheColourByCoverage)
{
    Picture picture(30, 30, 0x102030);
    font->DrawLine(picture, "I", 28, 5, 25, 0xFFFF00, picture.Bounds());
    bool full = false, partial = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const uint32_t pixel = picture.At(x, y);
            full = full || pixel == 0xFFFF00;
            partial = partial || (pixel != 0xFFFF00 && pixel != 0x102030);
        }
    }
    EXPECT_TRUE(full) << "a stem's inside takes the text colour itself";
    EXPECT_TRUE(partial) << "edges mix with what lies below";
}

TEST(CodepointOfAnsi, ReadsWindows1252)
{
    EXPECT_EQ(CodepointOfAnsi('A'), U'A');
    EXPECT_EQ(CodepointOfAnsi(0xB0), U'\u00B0'); // degree sign, as in Latin-1
    EXPECT_EQ(CodepointOfAnsi(0x80), U'\u20AC'); // euro sign
    EXPECT_EQ(CodepointOfAnsi(0x96), U'\u2013'); // en dash
    // 0x81 has no character in Windows-1252, and 0 stands for that.
    EXPECT_EQ(CodepointOfAnsi(0x81), 0u);
}

TEST(PictureTest, ConvertsColorRefsAndKeepsWritesInside)
{
    EXPECT_EQ(RgbOfColorRef(0x0000FFFF), 0xFFFF00u) << "yellow: red and green set";
    // A COLORREF keeps red in its lowest byte, so 0x12 moves from the bottom to the top.
    EXPECT_EQ(RgbOfColorRef(0x00563412), 0x123456u);
    Picture picture(4, 3, 0x010203);
    // Both writes are one column outside. In a row-by-row buffer x = -1 or x = 4 would land on a
    // neighbouring pixel or beyond the buffer, so they must be dropped, and reading such a place
    // gives 0.
    picture.Set(-1, 0, 0xFFFFFF);
    picture.Set(4, 2, 0xFFFFFF);
    picture.Set(3, 2, 0xABCDEF);
    EXPECT_EQ(picture.At(3, 2), 0xABCDEFu);
    EXPECT_EQ(picture.At(4, 2), 0u);
    const std::vector<uint8_t> bytes = picture.RgbBytes();
    // 4 * 3 pixels of three bytes, red first, with no padding between rows.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3)), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 3, bytes.end())), (std::vector<uint8_t>{0xAB, 0xCD, 0xEF}));
}

} // namespace
} // namespace gaugehost
