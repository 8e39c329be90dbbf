// A bitmap resource as the module carries it: a device-independent bitmap
// without the file header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost {

struct Dib {
    uint32_t HeaderSize = 0; // 40 for the format the gauges use
    int32_t Width = 0;
    int32_t Height = 0; // as stored: positive means rows bottom-up
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    uint32_t Compression = 0;
    std::vector<uint32_t> Palette; // 0x00RRGGBB, as many entries as the header declares
    std::vector<uint8_t> Pixels;   // the rows as stored, each padded to 4 bytes

    // Colour of pixel (x, y), y counted down from the top, as 0x00RRGGBB.
    uint32_t Rgb(int x, int y) const;
    // Every pixel's colour, rows top-down, read the way Rgb reads one; for
    // drawing the whole bitmap without reckoning each pixel's place anew.
    std::vector<uint32_t> RgbPixels() const;
    // Palette index of pixel (x, y) in an 8-bit image.
    uint8_t Index(int x, int y) const;

    bool operator==(const Dib&) const = default;
};

// Accepts uncompressed 8-bit (with palette) and 24-bit DIBs with a 40-byte header.
std::optional<Dib> ParseDib(std::span<const uint8_t> resource, std::string& error);

} // namespace gaugehost
