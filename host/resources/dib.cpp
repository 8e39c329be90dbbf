// Reads the bitmap resources the gauges draw: a 40-byte information header,
// the palette, then rows padded to four bytes.
#include "host/resources/dib.h"

#include <algorithm>
#include <cstdlib>

#include "host/resources/byte_view.h"

namespace gaugehost {

namespace {

namespace info_header {
// The length of the header itself; the constants after it are byte offsets of fields, counted from
// the start of the resource.
constexpr uint32_t Size = 40;
constexpr uint32_t HeaderSize = 0;
constexpr uint32_t Width = 4;
constexpr uint32_t Height = 8;
constexpr uint32_t Planes = 12;
constexpr uint32_t BitCount = 14;
constexpr uint32_t Compression = 16;
constexpr uint32_t ColoursUsed = 32;
} // namespace info_header

constexpr uint32_t Uncompressed = 0;
constexpr uint32_t PaletteEntrySize = 4;
constexpr uint32_t MaxIndexedColours = 256;

// Five pixels at 24 bits make 120 bits, and (120 + 31) / 32 * 4 gives 16 bytes. The width must be
// positive: a negative one would turn into a huge unsigned number.
uint64_t RowStride(int32_t width, uint16_t bitCount) { return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4; }

// The sign of a height only tells the row order. Widening first lets even the lowest 32-bit value
// be made positive.
uint64_t RowCount(int32_t height) { return static_cast<uint64_t>(std::llabs(int64_t{height})); }

std::optional<Dib> Fail(std::string& error, std::string message)
{
    error = std::move(message);
    return std::nullopt;
}

// Offset of pixel (x, y) in the stored rows, or none when it lies outside the
// image or its bytes outside the pixel data.
std::optional<std::size_t> PixelOffset(const Dib& dib, int x, int y)
{
    // The checks are repeated here, not left to ParseDib, because a Dib's fields can also be
    // filled in elsewhere.
    if ((dib.BitCount != 8 && dib.BitCount != 24) || dib.Width <= 0 || x < 0 || y < 0 || x >= dib.Width ||
        static_cast<uint64_t>(y) >= RowCount(dib.Height)) {
        return std::nullopt;
    }
    // A positive height means the bottom row is stored first, so y = 0 of a 10-row image is stored
    // row 9.
    const uint64_t row =
        dib.Height > 0 ? RowCount(dib.Height) - 1 - static_cast<uint64_t>(y) : static_cast<uint64_t>(y);
    const uint64_t bytesPerPixel = dib.BitCount / 8u;
    const uint64_t offset = row * RowStride(dib.Width, dib.BitCount) + static_cast<uint64_t>(x) * bytesPerPixel;
    // Compares the pixel's end, not its start, so that all three bytes of a 24-bit pixel are
    // present.
    if (offset + bytesPerPixel > dib.Pixels.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(offset);
}

// The colour of the pixel whose stored bytes start at `pixel`.
uint32_t StoredRgb(const Dib& dib, const uint8_t* pixel)
{
    if (dib.BitCount == 8) return *pixel < dib.Palette.size() ? dib.Palette[*pixel] : 0;
    return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
}

} // namespace

// Pixels outside the image, and indices past the palette (which Windows draws
// black), read as 0 so a host check can never read out of bounds.
uint32_t Dib::Rgb(int x, int y) const
{
    const std::optional<std::size_t> offset = PixelOffset(*this, x, y);
    // A result of 0 can therefore mean a black pixel or none at all.
    return offset ? StoredRgb(*this, &Pixels[*offset]) : 0;
}

// Gives the same colours as calling Rgb for each pixel, from the top row down and left to right,
// but works out the limits once per row. An unsupported depth or an empty image yields an empty
// vector.
std::vector<uint32_t> Dib::RgbPixels() const
{
    const uint64_t rows = RowCount(Height);
    if ((BitCount != 8 && BitCount != 24) || Width <= 0 || rows == 0) return {};
    std::vector<uint32_t> rgb(static_cast<std::size_t>(Width) * static_cast<std::size_t>(rows), 0);
    const uint64_t bytesPerPixel = BitCount / 8u;
    const uint64_t stride = RowStride(Width, BitCount);
    for (uint64_t y = 0; y < rows; ++y) {
        const uint64_t start = (Height > 0 ? rows - 1 - y : y) * stride;
        // A row cut short by the end of the pixel data reads as 0 past it, as Rgb does.
        const uint64_t whole = start < Pixels.size() ? (Pixels.size() - start) / bytesPerPixel : 0;
        // With 20 bytes of pixels, a stride of 16 and 24 bits, the second stored row has 4 bytes
        // left and so one whole pixel; its other columns keep the 0 they were filled with.
        const uint64_t columns = std::min<uint64_t>(static_cast<uint64_t>(Width), whole);
        // When the row has nothing to read, its start may lie beyond the buffer, and even forming
        // such a pointer would be undefined.
        const uint8_t* pixel = Pixels.data() + (columns != 0 ? start : 0);
        uint32_t* out = rgb.data() + y * static_cast<uint64_t>(Width);
        for (uint64_t x = 0; x < columns; ++x, pixel += bytesPerPixel)
            out[x] = StoredRgb(*this, pixel);
    }
    return rgb;
}

uint8_t Dib::Index(int x, int y) const
{
    const std::optional<std::size_t> offset = PixelOffset(*this, x, y);
    // A 24-bit image has no indices, so it gives 0 throughout.
    return offset && BitCount == 8 ? Pixels[*offset] : 0;
}

// Validates the header, the palette's extent and the pixels' extent before copying anything past
// the header. The order matters: the stride needs a checked width and depth, and the pixels' start
// depends on the palette's length.
std::optional<Dib> ParseDib(std::span<const uint8_t> resource, std::string& error)
{
    const ByteView data(resource);
    if (!data.Has(0, info_header::Size)) {
        return Fail(error, "truncated bitmap header: " + std::to_string(data.Size()) + " bytes, the header needs " +
                               std::to_string(info_header::Size));
    }
    Dib dib;
    dib.HeaderSize = data.U32(info_header::HeaderSize);
    dib.Width = data.I32(info_header::Width);
    dib.Height = data.I32(info_header::Height);
    dib.Planes = data.U16(info_header::Planes);
    dib.BitCount = data.U16(info_header::BitCount);
    dib.Compression = data.U32(info_header::Compression);
    const uint32_t coloursUsed = data.U32(info_header::ColoursUsed);

    if (dib.HeaderSize != info_header::Size) {
        return Fail(error, "bitmap header size " + std::to_string(dib.HeaderSize) + " is not 40");
    }
    if (dib.Planes != 1) {
        return Fail(error, "bitmap has " + std::to_string(dib.Planes) + " planes, not 1");
    }
    if (dib.BitCount != 8 && dib.BitCount != 24) {
        return Fail(error, "bitmap has " + std::to_string(dib.BitCount) + " bits per pixel, not 8 or 24");
    }
    if (dib.Compression != Uncompressed) {
        return Fail(error, "bitmap compression " + std::to_string(dib.Compression) + " is not uncompressed RGB");
    }
    if (dib.Width <= 0 || dib.Height == 0) {
        return Fail(error, "bitmap of " + std::to_string(dib.Width) + " by " + std::to_string(dib.Height) +
                               " pixels is empty or has a negative width");
    }
    // An 8-bit image with no count has the full palette; a 24-bit image has
    // one only when it declares one.
    const uint32_t paletteCount = dib.BitCount == 8 && coloursUsed == 0 ? MaxIndexedColours : coloursUsed;
    // Only 8-bit images are held to 256 entries; a count declared by a 24-bit image is limited
    // just by the bytes present.
    if (dib.BitCount == 8 && paletteCount > MaxIndexedColours) {
        return Fail(error,
                    "bitmap declares " + std::to_string(paletteCount) + " palette entries, more than 8 bits index");
    }
    const uint64_t paletteBytes = uint64_t{paletteCount} * PaletteEntrySize;
    if (!data.Has(info_header::Size, paletteBytes)) {
        return Fail(error, "truncated bitmap palette: " + std::to_string(paletteCount) + " entries need " +
                               std::to_string(paletteBytes) + " bytes");
    }
    const uint64_t pixelStart = info_header::Size + paletteBytes;
    const uint64_t stride = RowStride(dib.Width, dib.BitCount);
    // Cannot wrap, since the palette was found to fit within the data.
    const uint64_t available = data.Size() - pixelStart;
    // The quotient is the number of whole rows left: 100 bytes at a stride of 16 hold 6, so a
    // height of 7 or -7 fails.
    if (RowCount(dib.Height) > available / stride) {
        return Fail(error, "truncated bitmap pixels: " + std::to_string(dib.Width) + "x" + std::to_string(dib.Height) +
                               " at " + std::to_string(dib.BitCount) + " bits needs " + std::to_string(stride) +
                               " bytes per row, " + std::to_string(available) + " bytes remain");
    }

    for (uint32_t index = 0; index < paletteCount; ++index) {
        const uint64_t entry = info_header::Size + uint64_t{index} * PaletteEntrySize;
        dib.Palette.push_back(uint32_t{data.U8(entry + 2)} << 16 | uint32_t{data.U8(entry + 1)} << 8 | data.U8(entry));
    }
    // Copies exactly the declared rows in their stored order and leaves out trailing bytes. The
    // height keeps its sign, from which the accessors work out each row's place.
    const auto pixels = data.Sub(pixelStart, stride * RowCount(dib.Height)).value_or(ByteView{}).Bytes();
    dib.Pixels.assign(pixels.begin(), pixels.end());
    return dib;
}

} // namespace gaugehost
