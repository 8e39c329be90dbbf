// An 8-bit Windows bitmap file from a palette and rows of indices, for the
// plain bitmaps drawn without Cairo: selvane's ground and the test panel's
// background. Rows are given top first and stored bottom-up, padded to 4 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

struct PlainImage8 {
    int width = 0, height = 0;
    std::array<std::uint32_t, 256> palette{}; // 0x00RRGGBB; unused entries black
    std::vector<std::uint8_t> indices;        // width * height, top row first

    PlainImage8(int w, int h, std::uint8_t fill) : width(w), height(h), indices(std::size_t(w) * std::size_t(h), fill)
    {
    }
    std::uint8_t& at(int x, int y) { return indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

inline std::vector<std::uint8_t> encodePlainDib8(const PlainImage8& image)
{
    const int rowBytes = (image.width + 3) & ~3;
    const std::uint32_t pixelOffset = 14 + 40 + 4 * 256;
    std::vector<std::uint8_t> bmp;
    const auto put16 = [&](std::uint32_t value) {
        bmp.push_back(std::uint8_t(value));
        bmp.push_back(std::uint8_t(value >> 8));
    };
    const auto put32 = [&](std::uint32_t value) {
        put16(value & 0xFFFF);
        put16(value >> 16);
    };
    // BITMAPFILEHEADER
    bmp.push_back('B');
    bmp.push_back('M');
    put32(pixelOffset + std::uint32_t(rowBytes * image.height)); // file size
    put32(0);                                                    // two reserved words
    put32(pixelOffset);                                          // where the pixels start
    // BITMAPINFOHEADER
    put32(40);                                     // header size
    put32(std::uint32_t(image.width));             // width
    put32(std::uint32_t(image.height));            // height, positive: rows bottom-up
    put16(1);                                      // planes
    put16(8);                                      // bits per pixel
    put32(0);                                      // BI_RGB, no compression
    put32(std::uint32_t(rowBytes * image.height)); // pixel bytes
    put32(0);                                      // horizontal resolution, unstated
    put32(0);                                      // vertical resolution, unstated
    put32(256);                                    // colours used
    put32(0);                                      // colours important: all
    for (std::uint32_t colour : image.palette)     // blue, green, red, reserved
        put32(colour & 0xFFFFFF);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < rowBytes; ++x)
            bmp.push_back(x < image.width ? image.indices[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]
                                          : 0);
    }
    return bmp;
}

// False, with the reason on stderr, when the file cannot be written.
inline bool writePlainFile(const char* path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}
