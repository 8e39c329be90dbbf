// Writes selvane's only bitmap: the course readout's plain dark ground, 50 x 20
// pixels, 8 bits per pixel, every pixel palette entry 1, the colour (8, 8, 8).
//
//   course-ground OUTFILE
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int Width = 50;
constexpr int Height = 20;
constexpr int RowBytes = (Width + 3) & ~3; // rows padded to 4 bytes
constexpr int PaletteEntries = 256;
constexpr int PixelOffset = 14 + 40 + 4 * PaletteEntries;

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: course-ground OUTFILE\n");
        return 2;
    }
    std::vector<uint8_t> bmp;
    // BITMAPFILEHEADER
    bmp.push_back('B');
    bmp.push_back('M');
    Put32(bmp, PixelOffset + RowBytes * Height); // file size
    Put32(bmp, 0);                               // two reserved words
    Put32(bmp, PixelOffset);                     // where the pixels start
    // BITMAPINFOHEADER
    Put32(bmp, 40);                // header size
    Put32(bmp, Width);             // width
    Put32(bmp, Height);            // height, positive: rows bottom-up
    Put16(bmp, 1);                 // planes
    Put16(bmp, 8);                 // bits per pixel
    Put32(bmp, 0);                 // BI_RGB, no compression
    Put32(bmp, RowBytes * Height); // pixel bytes
    Put32(bmp, 0);                 // horizontal resolution, unstated
    Put32(bmp, 0);                 // vertical resolution, unstated
    Put32(bmp, PaletteEntries);    // colours used
    Put32(bmp, 0);                 // colours important: all
    // Palette, blue-green-red-reserved: entry 1 is the ground, the rest black.
    for (int i = 0; i < PaletteEntries; ++i)
        Put32(bmp, i == 1 ? 0x00080808 : 0);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < RowBytes; ++x)
            bmp.push_back(x < Width ? 1 : 0);
    }

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bmp.data(), 1, bmp.size(), out) != bmp.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
