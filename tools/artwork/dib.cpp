/*
 * Turns an Image into the bytes of a Windows bitmap and back. Both encoders start from headers(),
 * which settles sizes and offsets, then append the palette if there is one and the pixel rows,
 * each closed by padRow(). decodeDib() checks the header fields, then walks the same layout to
 * rebuild an Image with its top row first. The encoders and the decoder work purely in memory;
 * writeFile() and readFile() do the disk access and throw on failure.
 */
#include "dib.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Rounds the row's bits up to whole 32-bit words, then gives bytes. A 35-pixel row at 8 bits is
// 280 bits: (280 + 31) / 32 = 9 words, so 36 bytes, one of them padding.
std::uint32_t rowStride(int width, int bitsPerPixel)
{
    return (std::uint32_t(width) * std::uint32_t(bitsPerPixel) + 31) / 32 * 4;
}

// Low byte first, whatever the machine's own byte order; bits above the sixteenth are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Reads through at(), so an offset past the end of a short file throws std::out_of_range.
std::uint32_t get16(const std::vector<std::uint8_t>& in, std::size_t at)
{
    return std::uint32_t(in.at(at)) | std::uint32_t(in.at(at + 1)) << 8;
}
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at)
{
    return get16(in, at) | get16(in, at + 2) << 16;
}

std::vector<std::uint8_t> headers(const Image& image, int bitsPerPixel, std::uint32_t paletteEntries)
{
    const std::uint32_t imageSize = rowStride(image.width, bitsPerPixel) * std::uint32_t(image.height);
    // Four bytes per palette entry: 14 + 40 + 4 * 256 = 1078 for 8-bit, and 54 for 24-bit.
    const std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4 * paletteEntries;
    std::vector<std::uint8_t> out;
    // BITMAPFILEHEADER
    put16(out, 0x4D42);              // bfType "BM"
    put32(out, offBits + imageSize); // bfSize: the whole file
    put16(out, 0);                   // bfReserved1
    put16(out, 0);                   // bfReserved2
    put32(out, offBits);             // bfOffBits: headers and palette come first
    // BITMAPINFOHEADER
    put32(out, kInfoHeaderSize);             // biSize
    put32(out, std::uint32_t(image.width));  // biWidth
    put32(out, std::uint32_t(image.height)); // biHeight: positive, so rows run bottom-up
    put16(out, 1);                           // biPlanes
    put16(out, std::uint32_t(bitsPerPixel)); // biBitCount
    put32(out, 0);                           // biCompression: BI_RGB
    put32(out, imageSize);                   // biSizeImage
    put32(out, 0);                           // biXPelsPerMeter
    put32(out, 0);                           // biYPelsPerMeter
    put32(out, paletteEntries);              // biClrUsed: 256 for 8-bit, 0 (none) for 24-bit
    put32(out, 0);                           // biClrImportant: all
    return out;
}

// Counts from the row's own start, not from the start of the file: the headers take 54 bytes, so
// rows don't begin on a multiple of 4 there.
void padRow(std::vector<std::uint8_t>& out, std::size_t rowStart, std::uint32_t stride)
{
    while (out.size() - rowStart < stride)
        out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> encodeDib8(const Image& image, const Palette& palette)
{
    // The header promises 256 entries, so palette.colours must hold exactly that many or the
    // pixels would not begin at bfOffBits.
    std::vector<std::uint8_t> out = headers(image, 8, 256);
    for (const Rgb& c : palette.colours) { // RGBQUAD: blue, green, red, reserved
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const std::vector<std::uint8_t> indices = mapToPalette(image, palette);
    const std::uint32_t stride = rowStride(image.width, 8);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x)
            out.push_back(indices[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]);
        padRow(out, rowStart, stride);
    }
    return out;
}

std::vector<std::uint8_t> encodeDib24(const Image& image)
{
    std::vector<std::uint8_t> out = headers(image, 24, 0);
    const std::uint32_t stride = rowStride(image.width, 24);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.at(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        padRow(out, rowStart, stride);
    }
    return out;
}

Image decodeDib(const std::vector<std::uint8_t>& in)
{
    // The length is tested first, so the header reads that follow stay inside the data.
    if (in.size() < kFileHeaderSize + kInfoHeaderSize || get16(in, 0) != 0x4D42)
        throw std::runtime_error("not a bitmap file");
    if (get32(in, 14) != kInfoHeaderSize || get32(in, 30) != 0) throw std::runtime_error("unsupported bitmap header");
    const int width = int(get32(in, 18)), height = int(get32(in, 22)), bits = int(get16(in, 28));
    // A top-down bitmap stores a negative height, so it is refused here as well.
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24)) throw std::runtime_error("unsupported bitmap form");
    const std::size_t offBits = get32(in, 10);
    const std::uint32_t stride = rowStride(width, bits);
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // The top row, y = 0, is the last one stored.
        const std::size_t row = offBits + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const std::size_t p = row + std::size_t(x) * 3;
                image.at(x, y) = {in.at(p + 2), in.at(p + 1), in.at(p)};
            } else {
                // The pixel byte is a palette index, and the palette is taken to follow the
                // headers directly: index 2 lies at 54 + 4 * 2 = 62.
                const std::size_t q = kFileHeaderSize + kInfoHeaderSize + 4 * std::size_t(in.at(row + std::size_t(x)));
                image.at(x, y) = {in.at(q + 2), in.at(q + 1), in.at(q)};
            }
        }
    }
    return image;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one check covers that too.
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
