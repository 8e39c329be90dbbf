// Bitmap files in every form Windows reads from one, each against the pixels
// it holds; damaged ones refused with what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "host/resources/bmp_decoder.h"

namespace gaugehost {
namespace {

// Every case is 3 x 2 pixels, so that each row needs padding; the expected
// colours run along the top row, then the bottom one.
using SixPixels = std::array<uint32_t, 6>;

// Palette indexes 0, 1 and 2; an index from 3 up lies past this palette.
const std::vector<uint32_t> Greys = {0x111111, 0x222222, 0x333333};

// Low byte first, as bitmap files store words: 0x7C00 becomes 00 7C.
std::vector<uint8_t> Le16(std::initializer_list<uint16_t> values)
{
    std::vector<uint8_t> bytes;
    for (const uint16_t value : values)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
    return bytes;
}

// Low byte first: 0xFF102030 becomes 30 20 10 FF, which is the blue, green, red and unused byte of
// a 32-bit pixel.
std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    return bytes;
}

// Takes the first part by value, so it can grow and be returned without touching the caller's. The
// 16-bit cases use it to put the bottom row, which the file stores first, before the top one.
std::vector<uint8_t> Joined(std::vector<uint8_t> first, const std::vector<uint8_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Expected is in the order seen on screen, whichever way up Form stores its rows.
struct FormCase {
    const char* Name;
    BmpForm Form;
    SixPixels Expected;
};

// With a positive Height the first row of Pixels is the bottom one, so it gives the last three
// expected colours. In the 1-bit case 0x60 starts with bits 0, 1, 1 and fills the bottom row, and
// 0xA0 with 1, 0, 1 for the top. In the RLE8 move, 0, 2, 1, 1 goes one column right and one row
// up; the run of five then fills the two columns left there, and the skipped pixels are 0, not
// palette entry 0.
std::vector<FormCase> FormCases()
{
    // The same values as Greys 0, 1 and 2, so expected colours read as indexes. The 16-bit cases
    // widen channels to the full range: 31 of 31 becomes 0xFF and 16 of 31 becomes 0x84. In 5-6-5
    // green has six bits, so 32 of 63 becomes 0x82 and 1 becomes 0x04.
    constexpr uint32_t a = 0x111111, b = 0x222222, c = 0x333333;
    return {
        {"1 bit, palette of two",
         {.Width = 3,
          .Height = 2,
          .BitCount = 1,
          .Palette = {0x102030, 0xF0E0D0},
          .Pixels = {0x60, 0, 0, 0, 0xA0, 0, 0, 0}},
         {0xF0E0D0, 0x102030, 0xF0E0D0, 0x102030, 0xF0E0D0, 0xF0E0D0}},
        {"4 bits, an index past the palette is black",
         {.Width = 3, .Height = 2, .BitCount = 4, .Palette = Greys, .Pixels = {0x05, 0x10, 0, 0, 0x21, 0x00, 0, 0}},
         {c, b, a, a, 0, b}},
        {"8 bits",
         {.Width = 3, .Height = 2, .BitCount = 8, .Palette = Greys, .Pixels = {1, 1, 2, 0, 2, 1, 0, 0}},
         {c, b, a, b, b, c}},
        {"8 bits behind a V5 header, top-down",
         {.HeaderSize = 124,
          .Width = 3,
          .Height = -2,
          .BitCount = 8,
          .Palette = Greys,
          .Pixels = {2, 1, 0, 0, 1, 1, 2, 0}},
         {c, b, a, b, b, c}},
        {"RLE8: runs, a row end, an absolute run padded to two bytes",
         {.Width = 3,
          .Height = 2,
          .BitCount = 8,
          .Compression = 1,
          .Palette = Greys,
          .Pixels = {2, 1, 1, 2, 0, 0, 0, 3, 2, 1, 0, 0, 0, 1}},
         {c, b, a, b, b, c}},
        {"RLE8: a move leaves black behind it; a run past the row is cut",
         {.Width = 3,
          .Height = 2,
          .BitCount = 8,
          .Compression = 1,
          .Palette = Greys,
          .Pixels = {0, 2, 1, 1, 5, 2, 0, 1}},
         {0, c, c, 0, 0, 0}},
        {"RLE4: alternating runs and an odd absolute run",
         {.Width = 3,
          .Height = 2,
          .BitCount = 4,
          .Compression = 2,
          .Palette = Greys,
          .Pixels = {2, 0x11, 1, 0x20, 0, 0, 0, 3, 0x21, 0x00, 0, 1}},
         {c, b, a, b, b, c}},
        {"core header, 4 bits with a three-byte palette of sixteen",
         {.HeaderSize = 12,
          .Width = 3,
          .Height = 2,
          .BitCount = 4,
          .Palette = {a, b, c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xABCDEF},
          .Pixels = {0x12, 0xF0, 0, 0, 0x21, 0x00, 0, 0}},
         {c, b, a, b, c, 0xABCDEF}},
        {"16 bits, 5-5-5",
         {.Width = 3,
          .Height = 2,
          .BitCount = 16,
          .Pixels = Joined(Le16({0x4210, 0x0000, 0x7FFF, 0}), Le16({0x7C00, 0x03E0, 0x001F, 0}))},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0x000000, 0xFFFFFF}},
        {"16 bits, 5-6-5 masks after the header",
         {.Width = 3,
          .Height = 2,
          .BitCount = 16,
          .Compression = 3,
          .Masks = {0xF800, 0x07E0, 0x001F},
          .Pixels = Joined(Le16({0x8410, 0x0020, 0xFFFF, 0}), Le16({0xF800, 0x07E0, 0x001F, 0}))},
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848284, 0x000400, 0xFFFFFF}},
        {"24 bits, bottom-up",
         {.Width = 3, .Height = 2, .BitCount = 24, .Pixels = {1,    2, 3, 4, 5,    6, 7, 8, 9,    0, 0, 0,
                                                              0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
         {0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0x060504, 0x090807}},
        {"24 bits, top-down",
         {.Width = 3, .Height = -2, .BitCount = 24, .Pixels = {1,    2, 3, 4, 5,    6, 7, 8, 9,    0, 0, 0,
                                                               0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
         {0x030201, 0x060504, 0x090807, 0x0000FF, 0x00FF00, 0xFF0000}},
        {"32 bits, the fourth byte ignored",
         {.Width = 3,
          .Height = -2,
          .BitCount = 32,
          .Pixels = Le32({0xFF102030, 0x80405060, 0x00708090, 0x12000000, 0x00FFFFFF, 0xFF000001})},
         {0x102030, 0x405060, 0x708090, 0x000000, 0xFFFFFF, 0x000001}},
        {"32 bits, masks in a V4 header in another order",
         {.HeaderSize = 108,
          .Width = 3,
          .Height = -2,
          .BitCount = 32,
          .Compression = 3,
          .Masks = {0x0000FF00, 0x00FF0000, 0xFF000000},
          .Pixels = Le32({0x3020100F, 0x60504000, 0x90807000, 0, 0xFFFFFF00, 0x01000000})},
         {0x102030, 0x405060, 0x708090, 0x000000, 0xFFFFFF, 0x000001}},
    };
}

TEST(BmpDecoder, ReadsEveryFormWindowsReadsToItsPixels)
{
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(c.Name);
        std::string error;
        const std::optional<Dib> dib = DecodeBmp(BmpBytes(c.Form), error);
        ASSERT_TRUE(dib.has_value()) << error;
        EXPECT_EQ(dib->Width, 3);
        // The decoder gives every form top-down, which a negative height says, so bottom-up files
        // are turned over as well.
        EXPECT_EQ(dib->Height, -2);
        SixPixels read{};
        // Pixel 4 is column 1 of row 1, the bottom row, matching the order of Expected.
        for (int i = 0; i < 6; ++i)
            read[static_cast<std::size_t>(i)] = dib->Rgb(i % 3, i / 3);
        EXPECT_EQ(read, c.Expected);
    }
}

TEST(BmpDecoder, RefusesDamagedFilesSayingWhatIsWrong)
{
    // The file header takes 14 bytes and the bitmap header 40, so the palette starts at 54 and its
    // three entries of four bytes end at 66. A pixel start of 60 therefore falls inside it, and
    // 200 entries would run far past the file.
    const BmpForm eightBits{
        .Width = 3, .Height = 2, .BitCount = 8, .Palette = Greys, .Pixels = {1, 1, 2, 0, 2, 1, 0, 0}};
    // A run of two, a run of one, a row end, an absolute run of three with its padding byte, then
    // 0, 1 as the end mark. Taking off the last two bytes removes just that mark; taking off five
    // leaves the absolute run with one of its three indexes.
    const BmpForm runs{.Width = 3,
                       .Height = 2,
                       .BitCount = 8,
                       .Compression = 1,
                       .Palette = Greys,
                       .Pixels = {2, 1, 1, 2, 0, 0, 0, 3, 2, 1, 0, 0, 0, 1}};
    // The masks lie at 54 to 66, so cutting the file to 60 bytes ends it inside the second. The
    // pixels are two rows of 6 bytes, each padded to 8.
    const BmpForm masks{.Width = 3,
                        .Height = 2,
                        .BitCount = 16,
                        .Compression = 3,
                        .Masks = {0xF800, 0x07E0, 0x001F},
                        .Pixels = std::vector<uint8_t>(16)};
    using Bytes = std::vector<uint8_t>;
    // Each case changes a valid file in one respect and names a part of the error expected.
    // PutBmpWord takes an offset from the start of the file: 10 is the pixel start, 14 the header
    // size, 18 the width, 22 the height, 26 the planes, 28 the bits per pixel, 30 the compression,
    // 46 the palette entries and 54 the first mask. Planes and bits are two-byte fields, hence the
    // last argument there; a four-byte write at 26 would overwrite the bits as well.
    const struct {
        const char* Name;
        // A reference, so the forms above must outlive the table.
        const BmpForm& Form;
        std::function<void(Bytes&)> Damage;
        const char* Phrase;
    } cases[] = {
        {"file header cut", eightBits, [](Bytes& d) { d.resize(10); }, "not a Windows bitmap file"},
        {"no BM", eightBits, [](Bytes& d) { d[1] = 'A'; }, "not a Windows bitmap file"},
        {"bitmap header cut", eightBits, [](Bytes& d) { d.resize(30); }, "truncated bitmap header"},
        {"header of 64 bytes", eightBits, [](Bytes& d) { PutBmpWord(d, 14, 64); }, "header size 64"},
        {"two planes", eightBits, [](Bytes& d) { PutBmpWord(d, 26, 2, 2); }, "2 planes"},
        {"7 bits", eightBits, [](Bytes& d) { PutBmpWord(d, 28, 7, 2); }, "bits per pixel"},
        {"JPEG inside", eightBits, [](Bytes& d) { PutBmpWord(d, 30, 4); }, "compression 4"},
        {"RLE8 on 4 bits", eightBits,
         [](Bytes& d) {
             // Both words have to change: RLE8 with the form's own 8 bits is a valid pairing, and
             // only the 4 bits make it wrong.
             PutBmpWord(d, 30, 1);
             PutBmpWord(d, 28, 4, 2);
         },
         "for 8 bits"},
        {"RLE top-down", runs, [](Bytes& d) { PutBmpWord(d, 22, static_cast<uint32_t>(-2)); }, "top-down"},
        {"zero width", eightBits, [](Bytes& d) { PutBmpWord(d, 18, 0); }, "empty"},
        {"zero height", eightBits, [](Bytes& d) { PutBmpWord(d, 22, 0); }, "empty"},
        {"most positive width", eightBits, [](Bytes& d) { PutBmpWord(d, 18, 0x7FFFFFFF); }, "larger than"},
        {"most negative height", eightBits, [](Bytes& d) { PutBmpWord(d, 22, 0x80000000); }, "larger than"},
        {"RLE of a vast size", runs,
         [](Bytes& d) {
             // 60000 * 60000 is 3.6 billion pixels, more than a signed 32-bit number holds. The
             // length of run data says nothing about the size of the picture, so only a limit on
             // the size can refuse this one.
             PutBmpWord(d, 18, 60000);
             PutBmpWord(d, 22, 60000);
         },
         "larger than"},
        {"palette beyond 8 bits", eightBits, [](Bytes& d) { PutBmpWord(d, 46, 257); }, "257 palette entries"},
        {"palette past the file", eightBits, [](Bytes& d) { PutBmpWord(d, 46, 200); }, "truncated bitmap palette"},
        {"last row cut", eightBits, [](Bytes& d) { d.pop_back(); }, "truncated bitmap pixels"},
        {"pixels inside the palette", eightBits, [](Bytes& d) { PutBmpWord(d, 10, 60); }, "pixels are said to start"},
        {"pixels past the end", eightBits, [](Bytes& d) { PutBmpWord(d, 10, 1000); }, "pixels are said to start"},
        {"runs without their end", runs, [](Bytes& d) { d.erase(d.end() - 2, d.end()); }, "end-of-bitmap"},
        {"absolute run cut", runs, [](Bytes& d) { d.erase(d.end() - 5, d.end()); }, "inside a run of 3"},
        {"masks cut", masks, [](Bytes& d) { d.resize(60); }, "colour masks"},
        {"a mask with a gap", masks, [](Bytes& d) { PutBmpWord(d, 54, 0xF0F0); }, "not one run of bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so no damage carries over to the next.
        Bytes bytes = BmpBytes(c.Form);
        std::string error;
        // Shows that the form decodes before it is damaged; otherwise a refusal below could have
        // another cause.
        ASSERT_TRUE(DecodeBmp(bytes, error).has_value()) << "undamaged: " << error;
        c.Damage(bytes);
        // Cleared so that the phrase can only come from the second call.
        error.clear();
        EXPECT_FALSE(DecodeBmp(bytes, error).has_value());
        EXPECT_NE(error.find(c.Phrase), std::string::npos) << error;
    }
}

} // namespace
} // namespace gaugehost
