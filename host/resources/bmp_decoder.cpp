/*
 * Turns the bytes of a bitmap file into one fixed form, a 24-bit Dib with its top row first.
 * Control runs in a strict order: the header is read, its form is checked, the palette is read,
 * and then one of two readers draws into a Canvas, whose buffer becomes the Dib's pixels. Each
 * step relies on what the earlier ones established, so the form check must stay ahead of the
 * arithmetic and allocation that use its limits. The steps return an empty string for success or a
 * message, which ends the decoding with null.
 */
#include "host/resources/bmp_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <vector>

#include "host/resources/byte_view.h"

namespace gaugehost {
namespace {

constexpr uint64_t FileHeaderSize = 14;
constexpr uint64_t PixelOffsetField = 10;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

// These are the numbers as stored in the header's compression field and are compared with it
// directly, so they cannot be renumbered.
enum Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct Header {
    uint32_t Size = 0;
    int64_t Width = 0;
    // Held in 64 bits so that Rows can negate even -2147483648, which has no positive counterpart
    // in 32 bits.
    int64_t Height = 0; // as stored: positive means rows bottom-up
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    uint32_t Compression = Rgb;
    // Zero stands for the full palette of the bit depth, 16 entries at 4 bits for instance.
    uint32_t ColoursUsed = 0;
    std::array<uint32_t, 3> Masks{}; // red, green, blue
    uint64_t PaletteStart = 0;
    uint32_t PaletteEntrySize = 4;

    uint64_t Rows() const { return static_cast<uint64_t>(Height < 0 ? -Height : Height); }
};

// The bitmap being written: 24-bit rows, top-down, black to begin with.
class Canvas {
public:
    // The stride rounds a row's bytes up to a multiple of four: 5 pixels take 15 bytes, and (15 +
    // 3) / 4 * 4 gives 16. That is the row layout the Dib's own accessors expect at 24 bits.
    Canvas(uint64_t width, uint64_t rows) : width_(width), rows_(rows), stride_((width * 3 + 3) / 4 * 4)
    {
        pixels_.assign(static_cast<std::size_t>(stride_ * rows), 0);
    }

    // Row `row` counted from the top; outside the bitmap, nothing.
    void Set(uint64_t x, uint64_t row, uint32_t rgb)
    {
        if (x >= width_ || row >= rows_) return;
        const auto at = static_cast<std::size_t>(row * stride_ + x * 3);
        // Red sits in bits 16 to 23 of `rgb`, while the stored order is blue, green, red, so the
        // low byte goes first.
        pixels_[at] = static_cast<uint8_t>(rgb);
        pixels_[at + 1] = static_cast<uint8_t>(rgb >> 8);
        pixels_[at + 2] = static_cast<uint8_t>(rgb >> 16);
    }

    // Leaves the canvas without its buffer but with its old dimensions, so Set must not be called
    // afterwards: its range check would still pass.
    std::vector<uint8_t> ReleasePixels() { return std::move(pixels_); }

private:
    uint64_t width_, rows_, stride_;
    std::vector<uint8_t> pixels_;
};

std::optional<Dib> Fail(std::string& error, std::string message)
{
    error = std::move(message);
    return std::nullopt;
}

std::string Number(uint64_t value) { return std::to_string(value); }

// A channel of `bits` bits widened to 8 by repeating its bits, as Windows
// widens 5-bit and 6-bit channels; a wider channel keeps its top 8.
uint32_t Widened(uint32_t value, int bits)
{
    // For 5 bits holding 22 (10110), two passes give 1011010110, ten bits in all, and dropping the
    // lowest two leaves 10110101, or 181. Full intensity thus becomes 255 and zero stays 0 at each
    // width.
    if (bits <= 0) return 0;
    if (bits >= 8) return value >> (bits - 8);
    uint32_t widened = 0;
    int filled = 0;
    for (; filled < 8; filled += bits)
        widened = widened << bits | value;
    return widened >> (filled - 8);
}

uint32_t Masked(uint32_t pixel, uint32_t mask)
{
    // A missing channel reads as 0. The test must come first, because countr_zero of 0 is 32 and
    // shifting a 32-bit value that far is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    // The count of set bits serves as the channel's width, which holds only for an unbroken mask;
    // CheckForm has rejected others. Mask 0x07E0 gives a shift of 5 and a width of 6.
    return Widened((pixel & mask) >> shift, std::popcount(mask));
}

std::string ReadHeader(const ByteView& file, Header& header)
{
    const uint64_t at = FileHeaderSize;
    // Only the size field is needed at first, since it decides how many more bytes must be
    // present.
    if (!file.Has(at, 4)) return "truncated bitmap header: the file ends before it";
    header.Size = file.U32(at);
    constexpr std::array<uint32_t, 6> known = {CoreHeaderSize, InfoHeaderSize, 52, 56, 108, 124};
    if (std::ranges::find(known, header.Size) == known.end()) {
        return "bitmap header size " + Number(header.Size) + " is none Windows reads (12, 40, 52, 56, 108 or 124)";
    }
    if (!file.Has(at, header.Size)) {
        return "truncated bitmap header: " + Number(file.Size() - at) + " bytes, the header needs " +
               Number(header.Size);
    }
    header.PaletteStart = at + header.Size;
    // The short header stores its dimensions as unsigned 16-bit numbers, so its rows are
    // bottom-up, and it has no compression or colour count; those keep their defaults.
    if (header.Size == CoreHeaderSize) {
        header.Width = file.U16(at + 4);
        header.Height = file.U16(at + 6);
        header.Planes = file.U16(at + 8);
        header.BitCount = file.U16(at + 10);
        header.PaletteEntrySize = 3;
        return "";
    }
    // Read as signed, because a negative height marks rows stored top-down.
    header.Width = file.I32(at + 4);
    header.Height = file.I32(at + 8);
    header.Planes = file.U16(at + 12);
    header.BitCount = file.U16(at + 14);
    header.Compression = file.U32(at + 16);
    header.ColoursUsed = file.U32(at + 32);
    if (header.Compression == BitFields) {
        // After a 40-byte header the masks follow it; the larger ones hold them.
        if (header.Size == InfoHeaderSize) {
            if (!file.Has(header.PaletteStart, 12)) return "truncated bitmap colour masks";
            // The palette and the pixels can begin only after these 12 bytes, so the start moves
            // from byte 54 to byte 66 of the file.
            header.PaletteStart += 12;
        }
        // One offset serves both layouts: 40 bytes past the header's start is either just behind a
        // 40-byte header or inside a larger one.
        for (uint64_t i = 0; i < 3; ++i)
            header.Masks[i] = file.U32(at + InfoHeaderSize + 4 * i);
    } else if (header.BitCount == 16) {
        // Without stored masks, 16-bit pixels carry five bits per channel and leave the top bit
        // unused.
        header.Masks = {0x7C00, 0x03E0, 0x001F};
    } else {
        header.Masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    return "";
}

// Settles what the later steps take for granted: a bit depth they handle, a positive width, at
// least one row and a bounded pixel count. It must therefore pass before the palette is sized, a
// stride is divided by or a Canvas is allocated.
std::string CheckForm(const Header& header)
{
    if (header.Planes != 1) return "bitmap has " + Number(header.Planes) + " planes, not 1";
    const uint16_t bits = header.BitCount;
    switch (header.Compression) {
    case Rgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
            return "bitmap has " + Number(bits) + " bits per pixel, not 1, 4, 8, 16, 24 or 32";
        }
        break;
    case Rle8:
    case Rle4:
        if (bits != (header.Compression == Rle8 ? 8 : 4)) {
            return "bitmap compression " + Number(header.Compression) + " is for " +
                   (header.Compression == Rle8 ? "8" : "4") + " bits per pixel, not " + Number(bits);
        }
        if (header.Height < 0) return "a run-length compressed bitmap cannot be stored top-down";
        break;
    case BitFields:
        if (bits != 16 && bits != 32) return "bitmap with colour masks has " + Number(bits) + " bits, not 16 or 32";
        for (const uint32_t mask : header.Masks) {
            // Shifting out the trailing zeros of an unbroken mask leaves all ones, and adding one
            // then leaves a single bit: 0x7E0 becomes 63, then 64. A mask of 5 gives 6, which has
            // two bits, and is refused. The sum is taken in 64 bits so that a mask of 0xFFFFFFFF
            // does not wrap to 0.
            if (mask != 0 && !std::has_single_bit((uint64_t{mask} >> std::countr_zero(mask)) + 1)) {
                return "bitmap colour mask " + Number(mask) + " is not one run of bits";
            }
        }
        break;
    default:
        return "bitmap compression " + Number(header.Compression) +
               " is none gaugehost reads (uncompressed, RLE8, RLE4 or colour masks)";
    }
    if (header.Width <= 0 || header.Height == 0) {
        return "bitmap of " + Number(static_cast<uint64_t>(std::llabs(header.Width))) + " by " +
               std::to_string(header.Height) + " pixels is empty or has a negative width";
    }
    // Both factors are at most 2 to the 31st, so the 64-bit product cannot wrap.
    if (static_cast<uint64_t>(header.Width) * header.Rows() > MostBitmapPixels) {
        return "bitmap of " + Number(static_cast<uint64_t>(header.Width)) + " by " + Number(header.Rows()) +
               " pixels is larger than gaugehost reads (" + Number(MostBitmapPixels) + " pixels)";
    }
    return "";
}

std::string ReadPalette(const ByteView& file, const Header& header, std::vector<uint32_t>& palette)
{
    // Deeper pixels hold colours themselves, so a palette declared with them is not read; the
    // file's pixel offset steps over it.
    if (header.BitCount > 8) return "";
    const uint32_t most = 1u << header.BitCount;
    const uint32_t count = header.ColoursUsed == 0 || header.Size == CoreHeaderSize ? most : header.ColoursUsed;
    // Fewer entries than the depth allows are accepted, and the readers draw an index beyond them
    // black.
    if (count > most) {
        return "bitmap declares " + Number(count) + " palette entries, more than " + Number(header.BitCount) +
               " bits index";
    }
    const uint64_t bytes = uint64_t{count} * header.PaletteEntrySize;
    if (!file.Has(header.PaletteStart, bytes)) {
        return "truncated bitmap palette: " + Number(count) + " entries need " + Number(bytes) + " bytes";
    }
    for (uint32_t index = 0; index < count; ++index) {
        const uint64_t entry = header.PaletteStart + uint64_t{index} * header.PaletteEntrySize;
        // Entries are stored blue, green, red; the fourth byte of a four-byte entry is ignored.
        palette.push_back(uint32_t{file.U8(entry + 2)} << 16 | uint32_t{file.U8(entry + 1)} << 8 | file.U8(entry));
    }
    return "";
}

// Rows as stored, each padded to four bytes.
std::string ReadRows(const ByteView& pixels, const Header& header, const std::vector<uint32_t>& palette, Canvas& canvas)
{
    const uint64_t width = static_cast<uint64_t>(header.Width), rows = header.Rows();
    // Rounds the row's bits up to whole 32-bit units: 10 pixels at 1 bit give 41 / 32 = 1 unit, so
    // 4 bytes. A positive width makes this at least 4, which the division below needs.
    const uint64_t stride = (width * header.BitCount + 31) / 32 * 4;
    if (rows > pixels.Size() / stride) {
        return "truncated bitmap pixels: " + Number(width) + "x" + std::to_string(header.Height) + " at " +
               Number(header.BitCount) + " bits needs " + Number(stride) + " bytes per row, " + Number(pixels.Size()) +
               " bytes remain";
    }
    const auto colour = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0u; };
    for (uint64_t stored = 0; stored < rows; ++stored) {
        // With 10 rows and a positive height, stored row 0 lands on canvas row 9.
        const uint64_t row = header.Height > 0 ? rows - 1 - stored : stored;
        const uint64_t start = stored * stride;
        for (uint64_t x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            switch (header.BitCount) {
            case 1:
            case 4:
            case 8: {
                const uint64_t bit = x * header.BitCount;
                const uint32_t byte = pixels.U8(start + bit / 8);
                // The leftmost pixel occupies a byte's highest bits. At 4 bits, pixel 2 starts at
                // bit 8 and is shifted by 4, while pixel 3 starts at bit 12 and is shifted by 0,
                // both from byte 1.
                const uint32_t shift = 8 - header.BitCount - bit % 8;
                rgb = colour(byte >> shift & ((1u << header.BitCount) - 1));
                break;
            }
            case 24:
                rgb = uint32_t{pixels.U8(start + x * 3 + 2)} << 16 | uint32_t{pixels.U8(start + x * 3 + 1)} << 8 |
                      pixels.U8(start + x * 3);
                break;
            // Only 16 and 32 bits arrive here, since CheckForm let no other depth through.
            default: {
                const uint32_t value = header.BitCount == 16 ? pixels.U16(start + x * 2) : pixels.U32(start + x * 4);
                rgb = Masked(value, header.Masks[0]) << 16 | Masked(value, header.Masks[1]) << 8 |
                      Masked(value, header.Masks[2]);
            }
            }
            canvas.Set(x, row, rgb);
        }
    }
    return "";
}

// RLE8 and RLE4: runs of one index (two alternating, in RLE4), and escapes
// after a zero count: 0 ends a row, 1 the bitmap, 2 moves right and up by the
// next two bytes, 3 and more are that many indices stored as they are,
// padded to a two-byte boundary. What falls outside the bitmap is dropped.
std::string ReadRunLengths(const ByteView& data, const Header& header, const std::vector<uint32_t>& palette,
                           Canvas& canvas)
{
    const bool fourBits = header.Compression == Rle4;
    const uint64_t rows = header.Rows();
    uint64_t x = 0, y = 0; // y counts stored rows, from the bottom
    // The column advances even when nothing is drawn, so a run past the right edge is lost instead
    // of continuing on the next row; Set drops those columns.
    const auto put = [&](uint32_t index) {
        if (y < rows) canvas.Set(x, rows - 1 - y, index < palette.size() ? palette[index] : 0);
        ++x;
    };
    // Only a return leaves this loop, and each pass consumes at least two bytes, so it ends on
    // finite data.
    for (uint64_t at = 0;;) {
        if (!data.Has(at, 2)) return "run-length data ends before its end-of-bitmap mark";
        const uint32_t count = data.U8(at), second = data.U8(at + 1);
        at += 2;
        if (count > 0) {
            // In RLE4 the two halves of the byte take turns, the high one first: a count of 5 with
            // 0x3A draws 3, A, 3, A, 3.
            for (uint32_t i = 0; i < count; ++i)
                put(fourBits ? (i % 2 == 0 ? second >> 4 : second & 0xF) : second);
        } else if (second == 0) {
            x = 0;
            ++y;
        } else if (second == 1) {
            return "";
        } else if (second == 2) {
            if (!data.Has(at, 2)) return "run-length data ends inside a move";
            // The move is relative to the current position, and the pixels passed over keep the
            // canvas's black.
            x += data.U8(at);
            y += data.U8(at + 1);
            at += 2;
        } else {
            // Five 4-bit indices need three bytes, the last half used.
            const uint64_t bytes = fourBits ? (second + 1) / 2 : second;
            if (!data.Has(at, bytes)) return "run-length data ends inside a run of " + Number(second) + " pixels";
            for (uint32_t i = 0; i < second; ++i) {
                const uint32_t byte = data.U8(at + (fourBits ? i / 2 : i));
                put(fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
            }
            // Three bytes of indices advance by four. The padding byte itself is not checked; if
            // it is absent, the next pass finds no pair to read and reports the missing end mark.
            at += bytes + bytes % 2;
        }
    }
}

} // namespace

std::optional<Dib> DecodeBmp(std::span<const uint8_t> bytes, std::string& error)
{
    const ByteView file(bytes);
    if (!file.Has(0, FileHeaderSize) || file.U8(0) != 'B' || file.U8(1) != 'M') {
        return Fail(error, "not a Windows bitmap file");
    }
    Header header;
    if (std::string problem = ReadHeader(file, header); !problem.empty()) return Fail(error, problem);
    if (std::string problem = CheckForm(header); !problem.empty()) return Fail(error, problem);
    std::vector<uint32_t> palette;
    if (std::string problem = ReadPalette(file, header, palette); !problem.empty()) return Fail(error, problem);

    const uint64_t pixelStart = file.U32(PixelOffsetField);
    const uint64_t paletteEnd = header.PaletteStart + uint64_t{palette.size()} * header.PaletteEntrySize;
    // A gap between palette and pixels is allowed, but an overlap is not. The upper bound also
    // keeps the subtraction below from wrapping.
    if (pixelStart < paletteEnd || pixelStart > file.Size()) {
        return Fail(error, "its pixels are said to start at byte " + Number(pixelStart) +
                               ", not between its palette's end (" + Number(paletteEnd) + ") and the file's (" +
                               Number(file.Size()) + ")");
    }
    const ByteView pixels = file.Sub(pixelStart, file.Size() - pixelStart).value_or(ByteView{});
    Canvas canvas(static_cast<uint64_t>(header.Width), header.Rows());
    const std::string problem = header.Compression == Rle8 || header.Compression == Rle4
                                    ? ReadRunLengths(pixels, header, palette, canvas)
                                    : ReadRows(pixels, header, palette, canvas);
    if (!problem.empty()) return Fail(error, problem);

    Dib dib;
    dib.HeaderSize = InfoHeaderSize;
    dib.Width = static_cast<int32_t>(header.Width);
    // The negative height marks the rows as top-down, matching how Canvas laid them out. The pixel
    // limit keeps the row count well within 32 bits.
    dib.Height = -static_cast<int32_t>(header.Rows());
    dib.Planes = 1;
    dib.BitCount = 24;
    dib.Compression = Rgb;
    dib.Pixels = canvas.ReleasePixels();
    return dib;
}

} // namespace gaugehost
